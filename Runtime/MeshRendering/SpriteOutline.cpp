/*
 * Reduces a closed, traced staircase to a polygon with few points. Construction keeps the corners,
 * moves them outwards, measures the bounds and stores a reference copy, from which each Simplify
 * call starts afresh. Simplify then loops: queued points get a new normal, turn and removal cost,
 * the cheapest removable point goes, and that removal queues the indices to refresh next. A notch
 * is removed by joining its neighbours, a corner by pushing both neighbours outwards. Outer
 * outlines are finally clipped to the stored bounds.
 */
#include "Runtime/MeshRendering/SpriteOutline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The eight neighbour directions in code order.
constexpr int kDirectionX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kDirectionY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// Only the signs count: a step of (3, -2) becomes (1, -1), code 3. A zero step matches no entry
// and gives -1, as for a repeated point.
int DirectionCode(float dx, float dy)
{
    const int sx = dx > 0.0f ? 1 : (dx < 0.0f ? -1 : 0);
    const int sy = dy > 0.0f ? 1 : (dy < 0.0f ? -1 : 0);
    for (int code = 0; code < 8; ++code)
    {
        if (kDirectionX[code] == sx && kDirectionY[code] == sy)
            return code;
    }
    return -1;
}

bool AdjacentOrEqual(int a, int b)
{
    // Adding 8 keeps the left operand of % from going negative: codes 0 and 7 give 1, codes 7 and
    // 0 give 7, and both are adjacent.
    const int difference = (a - b + 8) % 8;
    return difference == 0 || difference == 1 || difference == 7;
}

float Cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

bool NearZero(float value)
{
    return std::fabs(value) <= 10.0f * FLT_TRUE_MIN;
}

bool NearOne(float value)
{
    return std::fabs(value - 1.0f) <= 10.0f * FLT_EPSILON;
}

// Adds the unit right-hand normal of (dx, dy), (dy, -dx), unless the edge is too short.
void AddEdgeNormal(float dx, float dy, float& nx, float& ny)
{
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-5f)
        return;
    nx += dy / length;
    ny += -dx / length;
}

struct ClipPoint
{
    double x, y;
};

// The crossing of segment a-b with a vertical (x = value) or horizontal (y = value) bound.
ClipPoint IntersectSegmentWithBound(const ClipPoint& a, const ClipPoint& b, bool vertical, double value)
{
    // Equal x gives an infinite or NaN slope. ClipOutlineToEdge cannot bring that to a vertical
    // bound, since ends on different sides of it differ in x; for a horizontal bound the check
    // below answers with a.x.
    const double slope = (b.y - a.y) / (b.x - a.x);
    const double intercept = a.y - a.x * slope;
    if (vertical)
        return {value, intercept + slope * value};
    if (std::isinf(slope) || std::isnan(slope))
        return {a.x, value};
    return {(value - intercept) / slope, value};
}

// One Sutherland-Hodgman pass: keeps the side where (coordinate - value) * side >= 0.
void ClipOutlineToEdge(dynamic_array<ClipPoint>& points, bool vertical, double value, double side)
{
    if (points.empty())
        return;
    dynamic_array<ClipPoint> out(kMemTempAlloc);
    auto inside = [&](const ClipPoint& p) { return ((vertical ? p.x : p.y) - value) * side >= 0.0; };
    // Each edge adds its end if inside, plus the crossing if the sides differ; its start belongs
    // to the previous edge. The square (0,0), (4,0), (4,4), (0,4) cut at x <= 3 becomes (3,0),
    // (3,4), (0,4), (0,0).
    for (size_t i = 0; i < points.size(); ++i)
    {
        const ClipPoint& current = points[i];
        const ClipPoint& next = points[(i + 1) % points.size()];
        const bool currentIn = inside(current), nextIn = inside(next);
        if (currentIn && nextIn)
            out.push_back(next);
        else if (currentIn)
            out.push_back(IntersectSegmentWithBound(current, next, vertical, value));
        else if (nextIn)
        {
            out.push_back(IntersectSegmentWithBound(current, next, vertical, value));
            out.push_back(next);
        }
    }
    points.swap(out);
}
} // namespace

SpriteOutline::SpriteOutline(const dynamic_array<OutlinePoint>& points, int width, int height, char kind, float area)
    : m_Width(width)
    , m_Height(height)
    , m_Kind(kind)
    , m_Area(area)
{
    m_Points = points;
    // The bounds must see the pushed points, and the reference copy comes last so that it holds
    // corners instead of the raw trace.
    ReduceToCorners(1.0f);
    ComputeBounds();
    m_Reference = m_Points;
}

int SpriteOutline::Wrap(int index) const
{
    const int n = int(m_Points.size());
    // In C++ the remainder takes the sign of index, hence the second step: with 5 points, -2
    // becomes 3. Needs at least one point.
    return ((index % n) + n) % n;
}

// Walks cyclically, past the end of the array if need be, and appends the indices to keep. `to` is
// appended and `from` left out, so spans can be chained without repeating their shared ends.
void SpriteOutline::OutlineDouglasPeucker(int from, int to, dynamic_array<int>& kept) const
{
    if (to == from || to == Wrap(from + 1))
    {
        kept.push_back(to);
        return;
    }
    const OutlinePoint& a = m_Points[size_t(from)];
    const OutlinePoint& b = m_Points[size_t(to)];
    const float chordX = b.x - a.x, chordY = b.y - a.y;
    float farthestValue = -1.0f;
    int farthest = -1;
    for (int k = Wrap(from + 1); k != to; k = Wrap(k + 1))
    {
        const OutlinePoint& p = m_Points[size_t(k)];
        const float value = std::fabs(Cross(chordX, chordY, p.x - a.x, p.y - a.y));
        if (value > farthestValue)
        {
            farthestValue = value;
            farthest = k;
        }
    }
    // The cross product divided by the longer chord component is the deviation along the other
    // axis, allowed up to half a pixel. For a chord (4, 1), a point at offset (2, 0) gives 2
    // against a limit of 0.5 * 4 = 2 and is dropped.
    if (farthestValue <= 0.5f * std::max(std::fabs(chordX), std::fabs(chordY)))
    {
        kept.push_back(to);
        return;
    }
    OutlineDouglasPeucker(from, farthest, kept);
    OutlineDouglasPeucker(farthest, to, kept);
}

void SpriteOutline::ReduceToCorners(float offsetDistance)
{
    const int n = int(m_Points.size());
    if (n < 3)
        return;
    // A split point wherever the staircase stops going one way.
    dynamic_array<int> splits(kMemTempAlloc);
    int runFirst = -1;
    uint32_t seen = 0;
    for (int i = 0; i < n; ++i)
    {
        const OutlinePoint& a = m_Points[size_t(i)];
        const OutlinePoint& b = m_Points[size_t((i + 1) % n)];
        const int code = DirectionCode(b.x - a.x, b.y - a.y);
        if (code < 0)
            continue;
        if (runFirst < 0)
        {
            runFirst = code;
            seen = 1u << code;
            continue;
        }
        const uint32_t more = seen | (1u << code);
        // A run may mix two adjacent directions, as a slanted staircase does. Codes 4, 4, 5, 4
        // stay together; a following 3 is adjacent to 4 but would be a third direction, so the run
        // ends.
        if (AdjacentOrEqual(code, runFirst) && __builtin_popcount(more) <= 2)
        {
            seen = more;
            continue;
        }
        splits.push_back(i);
        runFirst = code;
        seen = 1u << code;
    }
    // A single split would form a span from a point to itself and reduce the outline to that one
    // point.
    if (splits.size() >= 2)
    {
        dynamic_array<int> kept(kMemTempAlloc);
        for (size_t s = 0; s < splits.size(); ++s)
            OutlineDouglasPeucker(splits[s], splits[(s + 1) % splits.size()], kept);
        dynamic_array<OutlinePoint> reduced(kMemTempAlloc);
        for (int index : kept)
            reduced.push_back(m_Points[size_t(index)]);
        m_Points.swap(reduced);
    }
    if (m_Points.size() < 3)
        return;
    for (int i = 0; i < int(m_Points.size()); ++i)
        UpdateOutlinePointNormal(i);
    // Normals depend on neighbouring positions, so all are computed before the first point moves.
    // An axis-aligned right-angled corner pushed by 1 moves about 0.71 in both x and y. In a
    // clockwise hole the normals point into the hole, which therefore shrinks.
    for (OutlinePoint& point : m_Points)
    {
        point.x += point.normalX * offsetDistance;
        point.y += point.normalY * offsetDistance;
    }
}

void SpriteOutline::ComputeBounds()
{
    if (m_Points.empty())
        return;
    float minX = m_Points[0].x, minY = m_Points[0].y, maxX = minX, maxY = minY;
    for (const OutlinePoint& p : m_Points)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const float w = float(m_Width), h = float(m_Height);
    m_Bounds[0] = std::clamp(minX, 0.0f, w);
    m_Bounds[1] = std::clamp(minY, 0.0f, h);
    m_Bounds[2] = std::clamp(maxX, 0.0f, w);
    m_Bounds[3] = std::clamp(maxY, 0.0f, h);
}

void SpriteOutline::UpdateOutlinePointNormal(int index)
{
    if (m_Points.size() < 3)
        return;
    const OutlinePoint& p = m_Points[size_t(Wrap(index - 1))];
    const OutlinePoint& n = m_Points[size_t(Wrap(index + 1))];
    OutlinePoint& v = m_Points[size_t(index)];
    float nx = 0.0f, ny = 0.0f;
    AddEdgeNormal(v.x - p.x, v.y - p.y, nx, ny);
    AddEdgeNormal(n.x - v.x, n.y - v.y, nx, ny);
    const float length = std::sqrt(nx * nx + ny * ny);
    v.normalX = length < 1e-5f ? 0.0f : nx / length;
    v.normalY = length < 1e-5f ? 0.0f : ny / length;
}

float SpriteOutline::NeighbourCross(int index) const
{
    const OutlinePoint& p = m_Points[size_t(Wrap(index - 1))];
    const OutlinePoint& n = m_Points[size_t(Wrap(index + 1))];
    const OutlinePoint& v = m_Points[size_t(index)];
    return Cross(n.x - p.x, n.y - p.y, v.x - p.x, v.y - p.y);
}

void SpriteOutline::UpdateOutlinePointTurn(int index)
{
    if (m_Points.size() < 3)
        return;
    const OutlinePoint& p = m_Points[size_t(Wrap(index - 1))];
    const OutlinePoint& n = m_Points[size_t(Wrap(index + 1))];
    OutlinePoint& v = m_Points[size_t(index)];
    const float c = NeighbourCross(index);
    // On a counter-clockwise outline a protruding corner gives a negative cross: P (0,0), V (1,0),
    // N (1,1) yields -1. Exactly straight points are decided by heading: upwards, or level towards
    // smaller x, counts as a notch, otherwise as a corner.
    if (c > 0.0f)
        v.turn = 1;
    else if (c == 0.0f && (p.y < n.y || (p.y == n.y && n.x < p.x)))
        v.turn = 1;
    else
        v.turn = -1;
}

void SpriteOutline::ComputeCutRemovalCost(int index)
{
    if (m_Points.size() < 3)
        return;
    OutlinePoint& v = m_Points[size_t(index)];
    const float c = NeighbourCross(index);
    // Joining the neighbours adds the triangle over the notch, and the cross is twice its area: P
    // (0,0), V (2,1), N (4,0) costs 4. A negative value would mean losing area, so the point is
    // marked not removable.
    v.removalCost = c >= 0.0f ? c : -1.0f;
    v.pushDistance = 0.0f;
}

void SpriteOutline::ComputePushRemovalCost(int index)
{
    OutlinePoint& v = m_Points[size_t(index)];
    v.removalCost = -1.0f;
    v.pushDistance = 0.0f;
    if (m_Points.size() < 5)
        return;
    const OutlinePoint& q = m_Points[size_t(Wrap(index - 2))];
    const OutlinePoint& p = m_Points[size_t(Wrap(index - 1))];
    const OutlinePoint& n = m_Points[size_t(Wrap(index + 1))];
    const OutlinePoint& r = m_Points[size_t(Wrap(index + 2))];
    const float dot = p.normalX * n.normalX + p.normalY * n.normalY;
    if (dot < 0.0f || NearZero(dot) || NearOne(dot))
        return;
    // Looks for the distance j at which P and N, each moved by j along its own normal, line up
    // with V. Setting the cross product to zero gives f * j * j - g * j + h = 0; a tiny f leaves
    // the linear j = h / g.
    const float f = p.normalY * n.normalX - n.normalY * p.normalX;
    const float g = p.normalY * (p.x - n.x) - (p.y - n.y) * p.normalX + (n.normalX - p.normalX) * (v.y - p.y)
        - (n.normalY - p.normalY) * (v.x - p.x);
    const float h = (p.x - n.x) * (v.y - p.y) - (p.y - n.y) * (v.x - p.x);
    float j;
    if (std::fabs(f) < 1e-5f)
    {
        if (std::fabs(g) <= 1e-5f)
            return;
        j = h / g;
    }
    else
    {
        const float discriminant = g * g - 4.0f * f * h;
        if (discriminant < 0.0f)
            return;
        const float root = std::sqrt(discriminant);
        const float a = (g + root) / (2.0f * f), b = (g - root) / (2.0f * f);
        // The smaller of two positive roots moves the neighbours least. Otherwise the larger is
        // tried, and the test below refuses it if negative or NaN.
        j = (a > 0.0f && b > 0.0f) ? std::min(a, b) : std::max(a, b);
    }
    if (!(j >= 0.0f))
        return;
    const float px = p.x + j * p.normalX, py = p.y + j * p.normalY;
    const float nx = n.x + j * n.normalX, ny = n.y + j * n.normalY;
    // Sums the four triangles between the old and the new outline. Each cross is twice an area,
    // the same scale as the cut cost, so FindCheapestOutlinePoint can compare both kinds.
    v.removalCost = Cross(nx - v.x, ny - v.y, n.x - v.x, n.y - v.y) + Cross(v.x - px, v.y - py, p.x - px, p.y - py)
        + Cross(px - q.x, py - q.y, p.x - q.x, p.y - q.y) + Cross(r.x - nx, r.y - ny, n.x - nx, n.y - ny);
    v.pushDistance = j;
}

int SpriteOutline::FindCheapestOutlinePoint() const
{
    int best = -1;
    float bestCost = 0.0f;
    for (int i = 0; i < int(m_Points.size()); ++i)
    {
        const OutlinePoint& point = m_Points[size_t(i)];
        if (point.removalCost < 0.0f)
            continue;
        // Earlier removals beside a point make it dearer, which spreads the loss of detail: a cost
        // of 3 with 2 accumulated loses to a fresh 4.
        const float cost = point.removalCost + point.accumulatedCost;
        if (best < 0 || cost < bestCost)
        {
            best = i;
            bestCost = cost;
        }
    }
    return best;
}

bool SpriteOutline::SegmentCrossesOutline(float ax, float ay, float bx, float by) const
{
    const size_t n = m_Points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const OutlinePoint& e0 = m_Points[i];
        const OutlinePoint& e1 = m_Points[(i + 1) % n];
        auto same = [](float x0, float y0, float x1, float y1) { return x0 == x1 && y0 == y1; };
        // An edge sharing an exact end with the segment would report a hit at that point, so it is
        // left out.
        if (same(e0.x, e0.y, ax, ay) || same(e0.x, e0.y, bx, by) || same(e1.x, e1.y, ax, ay)
            || same(e1.x, e1.y, bx, by))
            continue;
        const double sx = double(bx) - ax, sy = double(by) - ay;
        const double ex = double(e1.x) - e0.x, ey = double(e1.y) - e0.y;
        const double denominator = sx * ey - sy * ex;
        if (std::fabs(denominator) < 1e-5)
            continue;
        const double wx = double(e0.x) - ax, wy = double(e0.y) - ay;
        const double t = (wx * ey - wy * ex) / denominator;
        const double u = (wx * sy - wy * sx) / denominator;
        if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
            return true;
    }
    return false;
}

bool SpriteOutline::RemoveCheapestOutlinePoint()
{
    const int n = int(m_Points.size());
    if (n < 5)
        return false;
    // A refused candidate gets cost -1 and the next round picks another, so after at most n
    // refusals none is left. The mark lasts until that cost is computed again.
    for (int attempt = 0; attempt <= n; ++attempt)
    {
        const int v = FindCheapestOutlinePoint();
        if (v < 0)
            return false;
        OutlinePoint& point = m_Points[size_t(v)];
        OutlinePoint& p = m_Points[size_t(Wrap(v - 1))];
        OutlinePoint& next = m_Points[size_t(Wrap(v + 1))];
        const OutlinePoint& q = m_Points[size_t(Wrap(v - 2))];
        const OutlinePoint& r = m_Points[size_t(Wrap(v + 2))];
        int queued[4];
        int queuedCount = 0;
        if (point.turn == -1)
        {
            const float j = point.pushDistance;
            const float px = p.x + j * p.normalX, py = p.y + j * p.normalY;
            const float nx = next.x + j * next.normalX, ny = next.y + j * next.normalY;
            if (SegmentCrossesOutline(q.x, q.y, px, py) || SegmentCrossesOutline(px, py, nx, ny)
                || SegmentCrossesOutline(nx, ny, r.x, r.y))
            {
                point.removalCost = -1.0f;
                continue;
            }
            p.x = px;
            p.y = py;
            next.x = nx;
            next.y = ny;
            queued[queuedCount++] = Wrap(v - 2);
            queued[queuedCount++] = Wrap(v - 1);
            queued[queuedCount++] = Wrap(v + 1);
            queued[queuedCount++] = Wrap(v + 2);
        }
        else
        {
            if (SegmentCrossesOutline(p.x, p.y, next.x, next.y))
            {
                point.removalCost = -1.0f;
                continue;
            }
            queued[queuedCount++] = v;
            queued[queuedCount++] = Wrap(v + 1);
        }
        // Must come before the erase, which shifts the array under these references.
        p.accumulatedCost += point.removalCost;
        next.accumulatedCost += point.removalCost;
        m_Points.erase(m_Points.begin() + v);
        // Indices above v drop by one with the erase: after a push around v = 3, the queued 1, 2,
        // 4 and 5 become 1, 2, 3 and 4.
        for (int i = 0; i < queuedCount; ++i)
            m_WorkList.push_back(queued[i] > v ? queued[i] - 1 : queued[i]);
        return true;
    }
    return false;
}

void SpriteOutline::Simplify(float detail)
{
    m_Points = m_Reference;
    const int n = int(m_Points.size());
    if (n > 4)
    {
        // 40 points at detail 0.75 give 10; 12 points at 0.9 would give 1, so the floor of 5 takes
        // over.
        const int target = std::max(5, int(float(n) * (1.0f - std::clamp(detail, 0.0f, 1.0f))));
        m_WorkList.clear();
        for (int i = 0; i < n; ++i)
            m_WorkList.push_back(i);
        for (;;)
        {
            for (int index : m_WorkList)
            {
                UpdateOutlinePointNormal(index);
                UpdateOutlinePointTurn(index);
            }
            // A separate pass, because a push cost reads the normals of both neighbours, which may
            // be queued behind this point.
            for (int index : m_WorkList)
            {
                if (m_Points[size_t(index)].turn == -1)
                    ComputePushRemovalCost(index);
                else
                    ComputeCutRemovalCost(index);
            }
            m_WorkList.clear();
            const int before = int(m_Points.size());
            const bool removed = RemoveCheapestOutlinePoint();
            if (!(before > target && removed))
                break;
        }
    }
    if (m_Kind == '+')
        ClipOutlineToBounds();
}

void SpriteOutline::ClipOutlineToBounds()
{
    dynamic_array<ClipPoint> points(kMemTempAlloc);
    for (const OutlinePoint& p : m_Points)
        points.push_back({p.x, p.y});
    ClipOutlineToEdge(points, true, m_Bounds[0], 1.0);
    ClipOutlineToEdge(points, true, m_Bounds[2], -1.0);
    ClipOutlineToEdge(points, false, m_Bounds[1], 1.0);
    ClipOutlineToEdge(points, false, m_Bounds[3], -1.0);
    m_Points.clear();
    for (const ClipPoint& p : points)
    {
        // Only the position survives clipping. Normal, turn and costs return to their defaults, so
        // nothing counts as removable until costs are computed again.
        OutlinePoint point;
        point.x = float(p.x);
        point.y = float(p.y);
        m_Points.push_back(point);
    }
}
