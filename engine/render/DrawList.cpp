/*
 * Collects a frame's pictures and shapes as items in screen pixels, then draws them in depth
 * order. The Add functions convert positions with the camera as they are called, and file either a
 * quad (a piece of texture and its rectangle) or a range of triangles in the shared vertex array.
 * Flush drops what cannot be seen, sorts, regroups by texture, hands the rest to SDL and empties
 * the list. TakeSnapshot and DistanceFrom compare a newly collected frame with an earlier one, so
 * both have to run before Flush clears the items.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// How far ahead Flush looks for items of the current texture; bounds the regrouping cost.
constexpr std::size_t kBatchLookahead = 48;

// NaN compares false with everything, which would break the ordering Flush's sort relies on and
// make DistanceFrom report a change every time.
float SafeZ(float z) { return std::isnan(z) ? 0.0f : z; }

// Needs at least one point, since the first one seeds the box: AddTriangles returns early on an
// empty span and AddSprite passes four corners.
SDL_FRect BoundsOf(std::span<const SDL_FPoint> points) {
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const SDL_FPoint& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rasterisation rounds to whole pixels and filtering reads one texel further: a pixel of
// margin keeps "no overlap" honest.
bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    // With this margin a box ending at x = 10 overlaps one starting at 10.5 but not one starting
    // at 11. Flush culls with the same test, so an item just off the screen's edge is kept.
    constexpr float m = 1.0f;
    return a.x < b.x + b.w + m && b.x < a.x + a.w + m && a.y < b.y + b.h + m && b.y < a.y + a.h + m;
}

// Picks the mip whose size is closest above the drawn size, so linear filtering never
// shrinks by two or more (which would skip texels and shimmer).
const SDL_Rect& ChooseSource(const Sprite& sprite, float drawnWidth, float drawnHeight) {
    const SDL_Rect* chosen = &sprite.source;
    // The axis that shrinks least decides, so a mip is not taken that would have to be magnified
    // along it. A 256x256 source drawn at 60x60 starts at 4.27, halves to 2.13 and 1.07, and so
    // ends on the second mip. The lower limits keep a zero size from dividing.
    float ratio = std::min(float(sprite.source.w) / std::max(drawnWidth, 1e-3f),
                           float(sprite.source.h) / std::max(drawnHeight, 1e-3f));
    for (int level = 0; level < sprite.mipCount && ratio >= 2.0f; ++level) {
        chosen = &sprite.mips[std::size_t(level)];
        ratio *= 0.5f;
    }
    return *chosen;
}

}  // namespace

SDL_FRect DrawList::RectToScreen(SDL_FRect r, DrawSpace space) const {
    if (space == DrawSpace::Screen) return r;
    const float ppu = _camera.PixelsPerUnit();
    // World rectangles start at their bottom-left corner, so the top edge is y + h; on the y-down
    // screen that corner becomes the origin.
    const SDL_FPoint topLeft = _camera.WorldToScreen({r.x, r.y + r.h});
    return {topLeft.x, topLeft.y, r.w * ppu, r.h * ppu};
}

void DrawList::AddSprite(const Sprite& sprite, const SpriteDraw& draw) {
    if (!sprite.Valid()) return;
    const float unit = UnitsToPixels(draw.space);
    // A size of 0 on an axis means the sprite's natural size there. In the world, 200 source
    // pixels at 100 per unit make 2 units, which a camera of 96 pixels per unit shows as 192
    // pixels; in screen space one source pixel is one screen pixel.
    const float naturalPerUnit = draw.space == DrawSpace::World ? 1.0f / std::max(sprite.pixelsPerUnit, 1e-6f) : 1.0f;
    float w = (draw.size.x != 0.0f ? draw.size.x : float(sprite.source.w) * naturalPerUnit) * draw.scale.x * unit;
    float h = (draw.size.y != 0.0f ? draw.size.y : float(sprite.source.h) * naturalPerUnit) * draw.scale.y * unit;
    bool flipX = draw.flipX, flipY = draw.flipY;
    // SDL gets positive sizes only; a negative size or scale turns into a flip instead. It toggles
    // the flag, so a scale of -1 together with flipX shows the picture unmirrored.
    if (w < 0.0f) w = -w, flipX = !flipX;
    if (h < 0.0f) h = -h, flipY = !flipY;
    if (w == 0.0f || h == 0.0f) return;

    const SDL_FPoint at = ToScreen(draw.position, draw.space);
    // Mirroring about the pivot: the picture flips inside its rectangle, so the rectangle
    // is placed as if the pivot were mirrored too.
    const float px = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
    const float py = flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;

    Item item;
    item.z = SafeZ(draw.z);
    item.kind = Kind::Quad;
    item.texture = sprite.texture;
    item.tint = draw.tint;
    item.source = ChooseSource(sprite, w, h);
    // The pivot is a fraction of the size, counted from the top-left corner. A pivot of 0.25
    // mirrored becomes 0.75, so a picture 100 pixels wide starts 75 pixels left of its position.
    item.dest = {at.x - px * w, at.y - py * h, w, h};
    // SDL turns clockwise for positive degrees, so the negation makes a positive rotation
    // counter-clockwise on screen.
    item.angle = -draw.rotation;
    item.centre = {px * w, py * h};
    item.flip = SDL_RendererFlip((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
    if (item.angle == 0.0f) {
        item.bounds = item.dest;
    } else {
        // Turns the corners about the pivot just as SDL will: with y down, 90 degrees takes (10,
        // 0) to (0, 10), which is clockwise. Culling and BatchOrder trust these bounds, so they
        // must enclose the turned picture and not just its upright rectangle.
        const float c = std::cos(item.angle * kDegToRad), s = std::sin(item.angle * kDegToRad);
        std::array<SDL_FPoint, 4> corners{};
        const std::array<SDL_FPoint, 4> local{
            {{-px * w, -py * h}, {(1 - px) * w, -py * h}, {(1 - px) * w, (1 - py) * h}, {-px * w, (1 - py) * h}}};
        for (std::size_t i = 0; i < 4; ++i)
            corners[i] = {at.x + local[i].x * c - local[i].y * s, at.y + local[i].x * s + local[i].y * c};
        item.bounds = BoundsOf(corners);
    }
    _items.push_back(item);
}

void DrawList::AddImage(const Sprite& sprite, SDL_FRect rect, SDL_Color tint, float z, DrawSpace space) {
    if (!sprite.Valid()) return;
    const SDL_FRect r = RectToScreen(rect, space);
    AddQuad(sprite, ChooseSource(sprite, r.w, r.h), r, tint, z);
}

void DrawList::AddQuad(const Sprite& sprite, const SDL_Rect& source, SDL_FRect dest, SDL_Color tint, float z) {
    // AddNineSlice counts on this check: a sprite without a border on some side yields slices of
    // zero width or height, which end here.
    if (source.w <= 0 || source.h <= 0 || dest.w <= 0.0f || dest.h <= 0.0f) return;
    Item item;
    item.z = SafeZ(z);
    item.kind = Kind::Quad;
    // Flush reads a quad's texture without a null check, so callers test the sprite with Valid
    // first.
    item.texture = sprite.texture;
    item.tint = tint;
    item.source = source;
    item.dest = dest;
    item.bounds = dest;
    _items.push_back(item);
}

void DrawList::AddNineSlice(const Sprite& sprite, SDL_FRect body, SDL_Color tint, float z, DrawSpace space) {
    if (!sprite.Valid()) return;
    const SDL_FRect b = RectToScreen(body, space);
    if (b.w <= 0.0f || b.h <= 0.0f) return;
    // Source pixels to screen pixels for borders and outsets.
    float k = space == DrawSpace::World ? _camera.PixelsPerUnit() / std::max(sprite.pixelsPerUnit, 1e-6f) : 1.0f;
    const Insets& in = sprite.border;
    const Insets& out = sprite.outset;
    // The body must hold the borders that lie inside it; shrink them evenly when it cannot.
    const float innerX = float(in.left - out.left + in.right - out.right),
                innerY = float(in.top - out.top + in.bottom - out.bottom);
    // One factor serves both axes, so corners keep their proportions. With borders of 30 + 30
    // inside a body 40 pixels wide, k falls to 40 / 60, the corners fill the width and the middle
    // column vanishes.
    if (innerX > 0.0f) k = std::min(k, b.w / innerX);
    if (innerY > 0.0f) k = std::min(k, b.h / innerY);

    // The outset is the part of the picture that lies outside the body, such as a soft edge. A
    // body at x = 100, 200 wide, with outsets of 8 at k = 1 is drawn from 92, 216 wide.
    const SDL_FRect d{b.x - float(out.left) * k, b.y - float(out.top) * k, b.w + float(out.left + out.right) * k,
                      b.h + float(out.top + out.bottom) * k};
    const SDL_Rect& s = sprite.source;
    // Column edges in the texture: a source 64 wide at x = 0 with borders of 16 is cut at 0, 16,
    // 48 and 64. The rows work alike.
    const int sx[4] = {s.x, s.x + in.left, s.x + s.w - in.right, s.x + s.w};
    const int sy[4] = {s.y, s.y + in.top, s.y + s.h - in.bottom, s.y + s.h};
    // Slice edges on whole pixels: rounded separately, neighbouring slices would overlap or
    // leave a gap, which shows as a line through translucent panels.
    const float dx[4] = {std::round(d.x), std::round(d.x + float(in.left) * k),
                         std::round(d.x + d.w - float(in.right) * k), std::round(d.x + d.w)};
    const float dy[4] = {std::round(d.y), std::round(d.y + float(in.top) * k),
                         std::round(d.y + d.h - float(in.bottom) * k), std::round(d.y + d.h)};
    // Corners keep the scale k while the edges and the centre stretch to fill what remains.
    // Neighbours share the same rounded edge, so they meet exactly.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            AddQuad(sprite, {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                    {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]}, tint, z);
}

void DrawList::AddLinearFill(const Sprite& sprite, SDL_FRect body, float fill, SDL_Color tint, float z,
                             DrawSpace space) {
    // clamp would let NaN through, so it is turned into an empty bar first.
    fill = std::clamp(std::isnan(fill) ? 0.0f : fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    // The body is shortened before slicing, not cut afterwards, so the bar grows from the left and
    // keeps its right-hand border at every length. A very short bar has its borders shrunk by
    // AddNineSlice.
    body.w *= fill;
    AddNineSlice(sprite, body, tint, z, space);
}

void DrawList::AddRadialFill(const Sprite& sprite, SDL_FRect rect, float fill, SDL_Color tint, float z,
                             DrawSpace space) {
    if (!sprite.Valid()) return;
    fill = std::clamp(std::isnan(fill) ? 0.0f : fill, 0.0f, 1.0f);
    const SDL_FRect r = RectToScreen(rect, space);
    if (fill <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;

    const float hw = 0.5f * r.w, hh = 0.5f * r.h;
    const SDL_FPoint c{r.x + hw, r.y + hh};
    // The filled share of a full turn, in radians: 0.25 gives a quarter turn, ending at three
    // o'clock.
    const float end = fill * 2.0f * std::numbers::pi_v<float>;
    // Angles are clockwise from straight up, on screen; the corners in the order the sweep meets them.
    const float a = std::atan2(hw, hh);
    // For a square these are 45, 135, 225 and 315 degrees. In a wide rectangle the first grows, to
    // about 63 degrees at 200x100, because the top corners lie further round from the vertical.
    const std::array<float, 4> cornerAngle{a, std::numbers::pi_v<float> - a, std::numbers::pi_v<float> + a,
                                           2.0f * std::numbers::pi_v<float> - a};
    const std::array<SDL_FPoint, 4> corner{
        {{c.x + hw, c.y - hh}, {c.x + hw, c.y + hh}, {c.x - hw, c.y + hh}, {c.x - hw, c.y - hh}}};
    // Finds where a ray from the centre leaves the rectangle: the nearer of its hits on the
    // vertical and the horizontal sides. A ray parallel to a pair of sides gets a huge distance
    // there instead of a division by zero.
    auto boundary = [&](float angle) {
        const float dx = std::sin(angle), dy = -std::cos(angle);
        const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return SDL_FPoint{c.x + dx * t, c.y + dy * t};
    };
    std::vector<SDL_FPoint> rim{{c.x, c.y - hh}};
    // Adds the corners the sweep has already passed. Half full on a square, the rim is top middle,
    // top right, bottom right and bottom middle, which makes three triangles.
    for (std::size_t i = 0; i < 4; ++i)
        if (cornerAngle[i] < end) rim.push_back(corner[i]);
    // A full turn closes on the exact starting point, free of the rounding in the sine of a whole
    // turn.
    rim.push_back(fill >= 1.0f ? SDL_FPoint{c.x, c.y - hh} : boundary(end));

    const float tw = float(sprite.texture->Width()), th = float(sprite.texture->Height());
    const SDL_Rect& s = sprite.source;
    auto vertex = [&](SDL_FPoint p) {
        // Texture coordinates follow from the place in the whole rectangle, so the picture stands
        // still while the sweep uncovers it. They are divided by the size of the whole texture, of
        // which the sprite may be only a part.
        const float u = (float(s.x) + (p.x - r.x) / r.w * float(s.w)) / tw;
        const float v = (float(s.y) + (p.y - r.y) / r.h * float(s.h)) / th;
        return SDL_Vertex{p, tint, {u, v}};
    };
    std::vector<SDL_Vertex> triangles;
    triangles.reserve((rim.size() - 1) * 3);
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        triangles.push_back(vertex(c));
        triangles.push_back(vertex(rim[i]));
        triangles.push_back(vertex(rim[i + 1]));
    }
    AddTriangles(sprite.texture, triangles, z);
}

// Takes screen pixels, three vertices to a triangle. The vertices are copied, so the caller's
// array may go once this returns.
void DrawList::AddTriangles(const Texture* texture, std::span<const SDL_Vertex> vertices, float z) {
    if (vertices.empty()) return;
    Item item;
    item.z = SafeZ(z);
    item.kind = Kind::Geometry;
    item.texture = texture;
    // The range is kept as an index, not a pointer, because the shared array may move when it
    // grows.
    item.firstVertex = std::uint32_t(_vertices.size());
    item.vertexCount = std::uint32_t(vertices.size());
    std::vector<SDL_FPoint> points;
    points.reserve(vertices.size());
    Uint8 alpha = 0;
    for (const SDL_Vertex& v : vertices) {
        points.push_back(v.position);
        alpha = std::max(alpha, v.color.a);
    }
    // The colours drawn are those of the vertices. The tint only carries the highest alpha, so
    // Flush culls the item when every vertex is fully transparent and not before.
    item.tint = {255, 255, 255, alpha};
    item.bounds = BoundsOf(points);
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _items.push_back(item);
}

void DrawList::AddRect(SDL_FRect rect, SDL_Color color, float z, DrawSpace space) {
    const SDL_FRect r = RectToScreen(rect, space);
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const SDL_FPoint a{r.x, r.y}, b{r.x + r.w, r.y}, c{r.x + r.w, r.y + r.h}, d{r.x, r.y + r.h};
    const std::array<SDL_Vertex, 6> v{
        {{a, color, {}}, {b, color, {}}, {c, color, {}}, {a, color, {}}, {c, color, {}}, {d, color, {}}}};
    // Without a texture the triangles are filled with the plain vertex colours.
    AddTriangles(nullptr, v, z);
}

void DrawList::AddCircle(SDL_FPoint centre, float radius, SDL_Color color, float z, DrawSpace space) {
    const SDL_FPoint c = ToScreen(centre, space);
    const float r = radius * UnitsToPixels(space);
    // The negated test drops a NaN radius as well as zero and negative ones.
    if (!(r > 0.0f)) return;
    // About one segment per 4 pixels of rim keeps the outline visually round.
    const int segments = std::clamp(int(std::ceil(2.0f * std::numbers::pi_v<float> * r / 4.0f)), 12, 128);
    // Three vertices per segment: a radius of 50 pixels gives 79 segments and 237 vertices, while
    // a radius of 5 would need only 8 and is raised to 12.
    std::vector<SDL_Vertex> v;
    v.reserve(std::size_t(segments) * 3);
    // Both segments that meet at a rim point compute it from the same index, so no crack opens
    // between them.
    auto rim = [&](int i) {
        const float t = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
        return SDL_FPoint{c.x + r * std::cos(t), c.y + r * std::sin(t)};
    };
    for (int i = 0; i < segments; ++i) {
        v.push_back({c, color, {}});
        v.push_back({rim(i), color, {}});
        v.push_back({rim(i + 1), color, {}});
    }
    AddTriangles(nullptr, v, z);
}

void DrawList::AddPolygon(std::span<const SDL_FPoint> points, SDL_Color color, float z, DrawSpace space) {
    if (points.size() < 3) return;
    std::vector<SDL_Vertex> v;
    v.reserve((points.size() - 2) * 3);
    const SDL_FPoint first = ToScreen(points[0], space);
    // A fan from the first point, n - 2 triangles for n points. It fills convex outlines exactly;
    // a concave one could be covered beyond its edge.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        v.push_back({first, color, {}});
        v.push_back({ToScreen(points[i], space), color, {}});
        v.push_back({ToScreen(points[i + 1], space), color, {}});
    }
    AddTriangles(nullptr, v, z);
}

void DrawList::Clear() {
    // Items point into the vertex array by index, so the two are emptied together. Both keep their
    // memory for the next frame.
    _items.clear();
    _vertices.clear();
}

std::vector<std::uint32_t> DrawList::BatchOrder(const std::vector<std::uint32_t>& depthOrder) const {
    // Greedy regrouping: after emitting an item, pull forward later items of the same
    // texture that overlap none of the items they would jump over. Two overlapping items
    // therefore never swap, so the picture is exactly the depth-ordered one.
    const std::size_t n = depthOrder.size();
    std::vector<std::uint32_t> out;
    out.reserve(n);
    std::vector<char> taken(n, 0);
    std::vector<SDL_FRect> skipped;
    std::size_t head = 0;
    // Four separate items with textures A, B, A, B come out as A, A, B, B: two batches in place of
    // four. Everything before head has been emitted, so an untaken item is still ahead whenever
    // the loop runs again.
    while (out.size() < n) {
        while (taken[head]) ++head;
        taken[head] = 1;
        const Item& first = _items[depthOrder[head]];
        out.push_back(depthOrder[head]);
        skipped.clear();
        std::size_t scanned = 0;
        for (std::size_t j = head + 1; j < n && scanned < kBatchLookahead; ++j) {
            // Items already moved forward are passed over without using up the lookahead.
            if (taken[j]) continue;
            ++scanned;
            const Item& candidate = _items[depthOrder[j]];
            const bool free = std::none_of(skipped.begin(), skipped.end(),
                                           [&](const SDL_FRect& r) { return Overlap(r, candidate.bounds); });
            if (candidate.texture == first.texture && candidate.kind == first.kind && free) {
                taken[j] = 1;
                out.push_back(depthOrder[j]);
            } else {
                // An item left behind blocks every later candidate that overlaps it, even when it
                // has the same texture and stayed only because it was blocked itself.
                skipped.push_back(candidate.bounds);
            }
        }
    }
    return out;
}

void DrawList::AppendQuad(std::vector<SDL_Vertex>& out, const Item& item) {
    // The same corners and texture coordinates a copy of the quad is drawn with; a flip swaps
    // the coordinates.
    const float tw = float(item.texture->Width()), th = float(item.texture->Height());
    // Coordinates are fractions of the whole texture: a source at x = 64, 32 wide, in a texture
    // 256 wide runs from 0.25 to 0.375. The item's angle is ignored, so only unturned quads may
    // come here.
    float u0 = float(item.source.x) / tw, u1 = float(item.source.x + item.source.w) / tw;
    float v0 = float(item.source.y) / th, v1 = float(item.source.y + item.source.h) / th;
    if (item.flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (item.flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    const float x0 = item.dest.x, y0 = item.dest.y, x1 = x0 + item.dest.w, y1 = y0 + item.dest.h;
    const SDL_Vertex a{{x0, y0}, item.tint, {u0, v0}}, b{{x1, y0}, item.tint, {u1, v0}},
        c{{x1, y1}, item.tint, {u1, v1}}, d{{x0, y1}, item.tint, {u0, v1}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

std::uint8_t DrawList::Mode(const Texture* texture) {
    // Packs the filter into the lowest bit and the blend mode above it, so one comparison notices
    // a change of either.
    return texture ? std::uint8_t(int(texture->Blend()) << 1 | int(texture->LinearFilter())) : 0;
}

DrawList::Snapshot DrawList::TakeSnapshot(SDL_Color background) const {
    Snapshot out;
    out._items = _items;
    out._vertices = _vertices;
    out._background = background;
    out._textures.reserve(_items.size());
    out._revisions.reserve(_items.size());
    out._modes.reserve(_items.size());
    // What matters about each texture is written down now, because a texture may change or go
    // while the snapshot lives. DistanceFrom reads these records and does not follow the texture
    // pointers in the copied items.
    for (const Item& item : _items) {
        out._textures.push_back(item.texture ? item.texture->Identity() : nullptr);
        out._revisions.push_back(item.texture ? item.texture->Revision() : 0);
        out._modes.push_back(Mode(item.texture));
    }
    return out;
}

float DrawList::DistanceFrom(const Snapshot& shown, SDL_Color background) const {
    constexpr float kOther = std::numeric_limits<float>::infinity();
    const auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    // Items are compared pairwise in the order they were added, so one item more or less counts as
    // a different picture.
    if (_items.size() != shown._items.size() || !same(background, shown._background)) return kOther;
    float moved = 0.0f;
    const auto move = [&moved](float a, float b) { moved = std::max(moved, std::abs(a - b)); };
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item& now = _items[i];
        const Item& was = shown._items[i];
        if (now.kind != was.kind || now.z != was.z || !same(now.tint, was.tint)) return kOther;
        // The same texture with new contents has another revision, so it is a change even when
        // nothing moved.
        if (now.texture
                ? now.texture->Identity() != shown._textures[i] || now.texture->Revision() != shown._revisions[i]
                : shown._textures[i] != nullptr)
            return kOther;
        if (Mode(now.texture) != shown._modes[i]) return kOther;
        if (now.kind == Kind::Quad) {
            if (now.source.x != was.source.x || now.source.y != was.source.y || now.source.w != was.source.w ||
                now.source.h != was.source.h || now.flip != was.flip)
                return kOther;
            // Comparing both opposite edges catches resizing too: a quad that keeps its left edge
            // and grows from 100 to 103 wide has moved by 3.
            move(now.dest.x, was.dest.x);
            move(now.dest.y, was.dest.y);
            move(now.dest.x + now.dest.w, was.dest.x + was.dest.w);
            move(now.dest.y + now.dest.h, was.dest.y + was.dest.h);
            // A turn moves the far corners by the angle times the size.
            if (now.angle != was.angle || now.centre.x != was.centre.x || now.centre.y != was.centre.y) {
                // The factor 1.5 covers a square's diagonal, 1.41 times its side. A 100x100 quad
                // turned by one degree counts as 0.01745 * 150 = 2.6 pixels.
                const float reach = std::max(std::abs(now.dest.w), std::abs(now.dest.h)) * 1.5f;
                moved =
                    std::max(moved, std::abs(now.angle - was.angle) * kDegToRad * reach +
                                        std::abs(now.centre.x - was.centre.x) + std::abs(now.centre.y - was.centre.y));
            }
        } else {
            if (now.vertexCount != was.vertexCount) return kOther;
            for (std::uint32_t k = 0; k < now.vertexCount; ++k) {
                // Each list is indexed with its own start, since the same shape may lie elsewhere
                // in the two vertex arrays.
                const SDL_Vertex& a = _vertices[now.firstVertex + k];
                const SDL_Vertex& b = shown._vertices[was.firstVertex + k];
                if (!same(a.color, b.color) || a.tex_coord.x != b.tex_coord.x || a.tex_coord.y != b.tex_coord.y)
                    return kOther;
                move(a.position.x, b.position.x);
                move(a.position.y, b.position.y);
            }
        }
    }
    return moved;
}

FlushStats DrawList::Flush(RenderDevice& device) {
    FlushStats stats;
    stats.submitted = int(_items.size());
    SDL_Renderer* renderer = device.Renderer();
    const SDL_FRect screen{0.0f, 0.0f, float(device.LogicalWidth()), float(device.LogicalHeight())};

    std::vector<std::uint32_t> order;
    order.reserve(_items.size());
    for (std::uint32_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        const bool visible =
            item.tint.a > 0 && item.bounds.w > 0.0f && item.bounds.h > 0.0f && Overlap(item.bounds, screen);
        if (visible) order.push_back(i);
        else ++stats.culled;
    }
    // Far (large z) first; stable so equal depths keep their submission order.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return _items[a].z > _items[b].z; });
    // Two items or fewer gain nothing from regrouping.
    if (_batching && order.size() > 2) order = BatchOrder(order);

    // Runs of triangles sharing a texture (and, for merged quads, the blend mode they are
    // drawn with) go out in one call.
    constexpr int kTextureBlend = -1;  // geometry items draw with the texture's own blend mode
    // A member rather than a local, so its memory is reused from one flush to the next.
    std::vector<SDL_Vertex>& pending = _pending;
    pending.clear();
    const Texture* pendingTexture = nullptr;
    int pendingBlend = kTextureBlend;
    auto flushGeometry = [&] {
        if (pending.empty()) return;
        SDL_Texture* raw = pendingTexture ? pendingTexture->Raw() : nullptr;
        if (raw) {
            // The tint is already in the vertex colours, so the texture's own modulation is set to
            // neutral.
            SDL_SetTextureColorMod(raw, 255, 255, 255);
            SDL_SetTextureAlphaMod(raw, 255);
            if (pendingBlend != kTextureBlend) SDL_SetTextureBlendMode(raw, SDL_BlendMode(pendingBlend));
        }
        SDL_RenderGeometry(renderer, raw, pending.data(), int(pending.size()), nullptr, 0);
        ++stats.geometryCalls;
        pending.clear();
    };
    auto addToRun = [&](const Texture* texture, int blend) {
        // Has to run before the new vertices are appended: what is pending still belongs to the
        // old texture and blend mode.
        if (!pending.empty() && (pendingTexture != texture || pendingBlend != blend)) flushGeometry();
        pendingTexture = texture;
        pendingBlend = blend;
    };
    // The GPU renderer pays per call, the software one per pixel: there quads stay copies
    // (exact golden pixels, stretched copies).
    const bool mergeQuads =
        _quadMerging == QuadMerging::On || (_quadMerging == QuadMerging::Auto && !device.IsSoftware());

    ScaledCopyCache* copies = device.ScaledCopies();
    const Texture* lastTexture = nullptr;
    bool first = true;
    for (std::uint32_t index : order) {
        const Item& item = _items[index];
        // Counts changes of texture along the final order, which can differ from the number of SDL
        // calls.
        if (first || item.texture != lastTexture) ++stats.batches;
        first = false;
        lastTexture = item.texture;
        ++stats.drawn;
        if (item.kind == Kind::Geometry) {
            addToRun(item.texture, kTextureBlend);
            pending.insert(pending.end(), _vertices.begin() + item.firstVertex,
                           _vertices.begin() + item.firstVertex + item.vertexCount);
            continue;
        }
        // Opaque pictures drawn opaque are copied, not blended: the software renderer's
        // biggest saving (floors, walls); the blend mode is taken per draw.
        const bool opaqueCopy = item.texture->Blend() == BlendMode::Alpha && item.texture->Opaque();
        // Turned quads take the copy path below, since AppendQuad writes upright rectangles.
        if (mergeQuads && item.angle == 0.0f) {
            SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
            // Even an opaque picture must be blended once its tint is translucent.
            if (opaqueCopy) blend = item.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            else SDL_GetTextureBlendMode(item.texture->Raw(), &blend);
            addToRun(item.texture, int(blend));
            AppendQuad(pending, item);
            continue;
        }
        // Waiting triangles lie behind this quad, so they must reach the renderer before it.
        flushGeometry();
        SDL_Texture* raw = item.texture->Raw();
        SDL_SetTextureColorMod(raw, item.tint.r, item.tint.g, item.tint.b);
        SDL_SetTextureAlphaMod(raw, item.tint.a);
        // SDL keeps the mode on the texture between draws, so it is set each time; a translucent
        // draw before this one would otherwise leave blending on.
        if (opaqueCopy) SDL_SetTextureBlendMode(raw, item.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (item.angle == 0.0f && item.flip == SDL_FLIP_NONE) {
            // The size in whole pixels the software renderer gives the draw.
            const SDL_Point size{std::max(int(item.dest.w), 1), std::max(int(item.dest.h), 1)};
            // A draw at the source's own size needs no stretched copy. When Find returns none, the
            // quad is stretched by SDL as usual.
            const Texture* copy = copies && (size.x != item.source.w || size.y != item.source.h)
                                      ? copies->Find(*item.texture, item.source, size)
                                      : nullptr;
            if (copy) {
                SDL_Texture* stretched = copy->Raw();
                SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(raw, &blend);
                // The copy is a texture of its own, so it takes over the original's blend mode as
                // well as this draw's tint.
                SDL_SetTextureBlendMode(stretched, blend);
                SDL_SetTextureColorMod(stretched, item.tint.r, item.tint.g, item.tint.b);
                SDL_SetTextureAlphaMod(stretched, item.tint.a);
                const SDL_Rect whole{0, 0, size.x, size.y};
                const SDL_FRect at{item.dest.x, item.dest.y, float(size.x), float(size.y)};
                SDL_RenderCopyF(renderer, stretched, &whole, &at);
            } else {
                SDL_RenderCopyF(renderer, raw, &item.source, &item.dest);
            }
        } else SDL_RenderCopyExF(renderer, raw, &item.source, &item.dest, double(item.angle), &item.centre, item.flip);
    }
    // The last run has no successor to push it out.
    flushGeometry();
    Clear();
    return stats;
}

}  // namespace engine
