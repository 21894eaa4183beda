/*
 * Keeps a chosen option in step with its caption and builds the pop-up list from ordinary
 * interface objects each time it opens. Show creates the list through BuildList, whose buttons
 * lead back to Hide or Choose; Choose ends in Set, the one place that notifies listeners. Closing
 * happens in two steps: Hide switches the list off, and LateUpdate or the next Show destroys it.
 * The subscriptions to the list's buttons are dropped along with it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultUiSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {

REGISTER_COMPONENT(Dropdown, Selectable);

Dropdown::Dropdown()
    : _listSprite(DefaultUiSprites::kPanel),
      _itemSprite(DefaultUiSprites::kItem),
      _itemTextColor{0.36f, 0.22f, 0.13f, 1.0f},
      _selectedItemColor{1.0f, 0.78f, 0.42f, 0.55f} {}

void Dropdown::Fields(FieldVisitor& v, Dropdown& self) {
    v("_captionText", self._captionText);
    v("_captionImage", self._captionImage);
    v("_options", self._options);
    v("_value", self._value);
    v("_onValueChanged", self._onValueChanged);
    v("_listSprite", self._listSprite);
    v("_itemSprite", self._itemSprite);
    v("_itemHeight", self._itemHeight);
    v("_itemFontSize", self._itemFontSize);
    v("_itemTextColor", self._itemTextColor);
    v("_selectedItemColor", self._selectedItemColor);
    v("_listPadding", self._listPadding);
    v.method("SetValue", &Dropdown::setValue);
    v.method("Show", &Dropdown::Show);
    v.method("Hide", &Dropdown::Hide);
}

void Dropdown::Awake() {
    // The scene data may hold an index outside the options; it is corrected here without notifying
    // anyone.
    _value = Clamped(_value);
    RefreshShownValue();
}

int Dropdown::Clamped(int value) const {
    // Without this the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With three options, 7 becomes 2 and -1 becomes 0.
    if (_options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

// Resets the index without raising onValueChanged, even if another option was chosen.
void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) _options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOption(DropdownOption option) {
    _options.push_back(std::move(option));
    RefreshShownValue();
}

void Dropdown::setOptionText(std::size_t index, std::string text) {
    if (index >= _options.size()) return;
    _options[index].text = std::move(text);
    RefreshShownValue();
}

void Dropdown::setValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
    const int next = Clamped(value);
    const bool changed = next != _value;
    // Stored and shown before anyone is notified, so listeners that ask for the value see the new
    // one.
    _value = next;
    RefreshShownValue();
    if (!changed || !notify) return;
    // Each action is copied on purpose: filling the index into the stored action would make it
    // look like an argument of its own, and later changes would send the old index.
    for (ConfiguredAction action : _onValueChanged) {
        if (std::holds_alternative<std::monostate>(action.argument)) action.argument = _value;
        action.Invoke();
    }
    onValueChanged.Invoke(_value);
}

void Dropdown::setCaptionText(Text* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Adding or clearing options calls this too, so an empty list must give a blank caption and no
    // image.
    const DropdownOption* shown = _options.empty() ? nullptr : &_options[static_cast<std::size_t>(Clamped(_value))];
    if (_captionText) _captionText->setText(shown ? shown->text : std::string());
    if (_captionImage) _captionImage->setSprite(shown ? shown->image : std::string());
}

bool Dropdown::isExpanded() const { return _list && _list->activeSelf(); }

void Dropdown::HandlePointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (isExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (!IsInteractable() || isExpanded()) return;
    if (_list) engine().Destroy(*_list);  // a closed list waiting to be removed
    _listSubscriptions.clear();
    BuildList();
}

void Dropdown::Hide() {
    // Only switched off here: Hide runs inside the list's own button clicks. The list is
    // removed in LateUpdate or when the drop-down opens again.
    if (_list) _list->SetActive(false);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

// Runs outside the button clicks that hide the list, so its objects can be destroyed here.
// Clearing the pointer keeps a later Show from destroying the list a second time.
void Dropdown::LateUpdate() {
    if (_list && !_list->activeSelf()) {
        engine().Destroy(*_list);
        _list = nullptr;
        _listSubscriptions.clear();
    }
}

void Dropdown::Choose(int index) {
    // Closed before the value changes, so listeners already find isExpanded false.
    Hide();
    setValue(index);
}

void Dropdown::BuildList() {
    const auto* own = GetComponent<RectTransform>();
    const Canvas* sorting = gameObject().GetComponentInParent<Canvas>();
    if (!own || !sorting) return;
    // With no height set, a drop-down 20 units high gets items of 24, one 40 high gets items of
    // 40.
    const float itemHeight = _itemHeight > 0.0f ? _itemHeight : std::max(own->size().y, 24.0f);
    const int fontSize = _itemFontSize > 0 ? _itemFontSize : _captionText ? _captionText->fontSize() : 24;
    // Five options of 40 with a padding of 6 make 5 * 40 + 2 * 6 = 212.
    const float height = itemHeight * static_cast<float>(_options.size()) + 2.0f * _listPadding;

    GameObject& list = engine().CreateObject("Dropdown List", &gameObject());
    _list = &list;
    auto& listRect = list.AddComponent<RectTransform>();
    // Stretched over the drop-down itself, so the panel can be anchored to its lower or upper
    // edge.
    listRect.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    listRect.setSizeDelta({0.0f, 0.0f});
    list.AddComponent<Canvas>().setSortingOrder(sorting->sortingOrder() + kListSortingOffset);

    // Behind the options and reaching far beyond the screen: a tap beside the list closes it.
    GameObject& blocker = engine().CreateObject("Blocker", &list);
    blocker.AddComponent<RectTransform>().setSizeDelta({100000.0f, 100000.0f});
    blocker.AddComponent<UiImage>().setColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    auto& close = blocker.AddComponent<Button>();
    close.setTransition(SelectableTransition::none);
    _listSubscriptions.push_back(close.onClick.Connect(this, &Dropdown::Hide));

    GameObject& panel = engine().CreateObject("Panel", &list);
    auto& panelRect = panel.AddComponent<RectTransform>();
    const UiRect at = own->canvasRect();
    const UiRect room = sorting->rootCanvas().rect();
    // Opens above only if the list does not fit below and does fit above; when neither side has
    // room it stays below. With room from -480 to 480, a list 212 high and a drop-down from -300
    // to -260, below would reach -512, while above ends at -48, so it opens above.
    const bool below = at.y - height >= room.y || at.yMax() + height > room.yMax();
    if (below) {
        panelRect.setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        // The panel's top edge hangs from the drop-down's bottom edge; the other branch mirrors
        // this.
        panelRect.setPivot({0.5f, 1.0f});
    } else {
        panelRect.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        panelRect.setPivot({0.5f, 0.0f});
    }
    panelRect.setSizeDelta({0.0f, height});
    auto& panelImage = panel.AddComponent<UiImage>();
    panelImage.setSprite(_listSprite);
    panelImage.setType(ImageType::sliced);

    for (std::size_t i = 0; i < _options.size(); ++i) {
        const bool chosen = static_cast<int>(i) == _value;
        GameObject& item = engine().CreateObject("Item " + std::to_string(i), &panel);
        auto& itemRect = item.AddComponent<RectTransform>();
        itemRect.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        itemRect.setPivot({0.5f, 1.0f});
        itemRect.setSizeDelta({-2.0f * _listPadding, itemHeight});
        // Measured down from the panel's top edge: with a padding of 6 and a height of 40, item 2
        // starts at -6 - 80 = -86.
        itemRect.setAnchoredPosition({0.0f, -_listPadding - itemHeight * static_cast<float>(i)});
        auto& background = item.AddComponent<UiImage>();
        background.setSprite(_itemSprite);
        background.setType(ImageType::sliced);
        Color fill = _selectedItemColor;
        if (!chosen) fill.a = 0.0f;  // still takes taps
        background.setColor(fill);
        auto& choose = item.AddComponent<Button>();
        const int index = static_cast<int>(i);
        // The index is captured by value, since the loop variable is gone by the time of the
        // click. The stored subscription matters because the callback holds a pointer to this
        // drop-down.
        _listSubscriptions.push_back(choose.onClick.Connect([this, index] { Choose(index); }));

        GameObject& label = engine().CreateObject("Label", &item);
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        labelRect.setSizeDelta({-24.0f, 0.0f});
        auto& text = label.AddComponent<Text>();
        text.setText(_options[i].text);
        text.setFontSize(fontSize);
        text.setColor(_itemTextColor);
        text.setBold(chosen);
        text.setAlignment(TextAnchor::middleLeft);
        text.setWrap(false);
        // Lets the tap land on the item's background instead of its text.
        text.setRaycastTarget(false);
    }
}

}  // namespace engine
