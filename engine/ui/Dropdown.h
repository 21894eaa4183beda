#pragma once
// A drop-down list: the caption shows the chosen option; a tap opens the list of options
// below the drop-down (above it when there is no room below), in front of everything else;
// a tap on an option chooses it and closes the list, a tap anywhere else just closes it.
// Choosing a different option raises onValueChanged with its index and runs the configured
// actions (an action without an argument of its own receives the index).
//   { "type": "Dropdown", "fields": { "_captionText": { "ref": 41, "component": "Text" },
//     "_options": [ { "text": "English" }, { "text": "Русский" } ], "_value": 0 } }
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/graphics/Color.h"
#include "engine/scene/ConfiguredAction.h"
#include "engine/ui/DropdownOption.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;
class Text;
class UiImage;

class Dropdown : public Selectable {
public:
    // How far in front of its canvas the open list sorts.
    static constexpr int kListSortingOffset = 1000;

    Dropdown();
    static void Fields(FieldVisitor& v, Dropdown& self);

    const std::vector<DropdownOption>& options() const { return _options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(DropdownOption option);
    // Changes one option's text (language changes); an index out of range is ignored.
    void setOptionText(std::size_t index, std::string text);

    int value() const { return _value; }
    // Clamped to the options; raises onValueChanged when the value changes.
    void setValue(int value);
    void SetValueWithoutNotify(int value);
    // Shows the chosen option in the caption.
    void RefreshShownValue();

    Text* captionText() const { return _captionText; }
    void setCaptionText(Text* text);
    void setCaptionImage(UiImage* image) { _captionImage = image; }

    // Opens the list (only while the drop-down is usable) or closes it.
    void Show();
    void Hide();
    bool isExpanded() const;
    // The open list's object (a nested canvas below the drop-down), or null.
    GameObject* listObject() const { return isExpanded() ? _list : nullptr; }

    Event<int> onValueChanged;
    ActionList& onValueChangedActions() { return _onValueChanged; }

    void HandlePointerClick(const PointerEvent& e) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    int Clamped(int value) const;
    void Set(int value, bool notify);
    void Choose(int index);
    void BuildList();

    Text* _captionText = nullptr;
    UiImage* _captionImage = nullptr;
    std::vector<DropdownOption> _options;
    int _value = 0;
    ActionList _onValueChanged;
    // The look of the list.
    std::string _listSprite;
    std::string _itemSprite;
    float _itemHeight = 0.0f;  // 0: the drop-down's own height
    int _itemFontSize = 0;     // 0: the caption's size
    Color _itemTextColor;
    Color _selectedItemColor;
    float _listPadding = 6.0f;

    GameObject* _list = nullptr;  // a child of this object while it exists
    // On the list's buttons; they go with this drop-down, should it be removed before its list.
    std::vector<Subscription> _listSubscriptions;
};

}  // namespace engine
