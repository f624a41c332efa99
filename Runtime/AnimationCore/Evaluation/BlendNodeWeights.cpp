/*
 * Turns blend parameters into one weight per child, with separate methods for thresholds on a
 * line, for directions around a centre, and for gradient bands in polar or plain coordinates. The
 * functions keep no state: results go to the caller's weights array, and the two freeform methods
 * first fill pairs with each child's relation to the input, then read it back while comparing
 * neighbours. Those two finish in NormalizeWeights, while the others work out shares of 1 as they
 * go. Neighbour lists and pair tables come ready-made in Blend2dDataConstant.
 */
#include "Runtime/AnimationCore/Evaluation/BlendNodeWeights.h"

#include <algorithm>
#include <cmath>

namespace
{
bool IsOrigin(const Vector2f& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

// Divided by their sum when it is positive, else spread evenly.
void NormalizeWeights(float* weights, uint32_t n)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        sum += weights[i];
    if (sum > 0.0f)
    {
        const float scale = 1.0f / sum;
        for (uint32_t i = 0; i < n; ++i)
            weights[i] *= scale;
    }
    else
    {
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
    }
}
} // namespace

void Blend1dWeights(const float* thresholds, uint32_t n, float x, float* weights)
{
    // At least one threshold is required, since both ends are read unconditionally.
    x = std::max(x, thresholds[0]);
    x = std::min(x, thresholds[n - 1]);
    for (uint32_t i = 0; i < n; ++i)
    {
        const float t = thresholds[i];
        const bool above = x >= t;
        // Past the last (or before the first) threshold the end child takes all.
        if (above ? i == n - 1 : i == 0)
        {
            weights[i] = 1.0f;
            continue;
        }
        // The neighbour on the input's side of this child. With thresholds 0, 1, 2 and x = 0.25,
        // child 0 gets (0.25 - 1) / (0 - 1) = 0.75, child 1 gets (0.25 - 0) / (1 - 0) = 0.25, and
        // child 2 gets 0 because x lies beyond its neighbour at 1.
        const float b = above ? thresholds[i + 1] : thresholds[i - 1];
        if (above ? x > b : x < b)
            weights[i] = 0.0f;
        else
            weights[i] = t != b ? (x - b) / (t - b) : 1.0f;
    }
}

void Blend2dSimpleDirectionalWeights(const Vector2f* positions, uint32_t n, float x, float y, float* weights)
{
    std::fill(weights, weights + n, 0.0f);
    if (n <= 1)
    {
        if (n == 1)
            weights[0] = 1.0f;
        return;
    }
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            if (IsOrigin(positions[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        }
        std::fill(weights, weights + n, 1.0f / float(n));
        return;
    }

    // The best-aligned child on each side of the input direction.
    int32_t centre = -1;
    int32_t positive = -1;
    int32_t negative = -1;
    float positiveDot = -100000.0f;
    float negativeDot = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector2f& p = positions[i];
        if (IsOrigin(p))
        {
            // Returning here leaves the zeros of the initial fill in every weight.
            if (centre >= 0)
                return; // two centres: no answer
            centre = int32_t(i);
            continue;
        }
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        const float ux = p.x / length;
        const float uy = p.y / length;
        const float dot = ux * x + uy * y;
        // The sign of the cross product gives the side: positive when the input lies
        // counterclockwise from the child. A child exactly in line with the input counts as
        // negative.
        if (ux * y - uy * x > 0.0f)
        {
            if (dot > positiveDot)
            {
                positiveDot = dot;
                positive = int32_t(i);
            }
        }
        else if (dot > negativeDot)
        {
            negativeDot = dot;
            negative = int32_t(i);
        }
    }

    // The input as a combination of the two; what is left of 1 goes to the centre.
    float centreWeight = 1.0f;
    // Solves wa * a + wb * b = (x, y). For a = (1, 0), b = (0, 1) and input (0.25, 0.5) this gives
    // wa = 0.25, wb = 0.5 and 0.25 for the centre. If one side has no child, centreWeight stays 1.
    if (positive >= 0 && negative >= 0)
    {
        const Vector2f& a = positions[positive];
        const Vector2f& b = positions[negative];
        const float det = a.x * b.y - a.y * b.x;
        float wa = (b.y * x - b.x * y) / det;
        float wb = (a.x * y - a.y * x) / det;
        centreWeight = 1.0f - wa - wb;
        if (centreWeight < 0.0f)
        {
            // The input lies beyond the line through the two children, so they share everything:
            // input (1, 1) in the example above gives 1 and 1, scaled to 0.5 each.
            centreWeight = 0.0f;
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
        }
        else if (centreWeight > 1.0f)
        {
            // Here wa + wb is negative, so the pair does not enclose the input direction and gets
            // nothing.
            centreWeight = 1.0f;
            wa = 0.0f;
            wb = 0.0f;
        }
        weights[positive] = wa;
        weights[negative] = wb;
    }
    if (centre >= 0)
        weights[centre] = centreWeight;
    else
    {
        // Added rather than assigned, because the two directional children already hold their
        // shares.
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += centreWeight / float(n);
    }
}

void Blend2dFreeformDirectionalWeights(const Blend2dDataConstant& data, uint32_t n, float x, float y, float* weights, Vector2f* pairs)
{
    const Vector2f* positions = data.m_ChildPositionArray.begin();
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    const float magnitude = std::sqrt(x * x + y * y);
    // Each child's (angle to the input, magnitude difference).
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector2f& p = positions[i];
        const float difference = magnitude - data.m_ChildMagnitudeArray[i];
        float angle = 0.0f;
        if (!inputAtOrigin && !IsOrigin(p))
        {
            // Rounding can push the quotient slightly outside [-1, 1], where acos has no result.
            const float cosine = std::clamp((p.x * x + p.y * y) / (magnitude * std::sqrt(p.x * p.x + p.y * p.y)), -1.0f, 1.0f);
            angle = std::acos(cosine);
            if (p.x * y - p.y * x < 0.0f)
                angle = -angle;
        }
        pairs[i] = Vector2f(angle, difference);
    }

    for (uint32_t i = 0; i < n; ++i)
    {
        // The starting weight falls linearly with the angle, from 1 for a child in line with the
        // input to 0 for one half a turn away; neighbours can only lower it.
        float w = std::fabs(pairs[i].x) * -0.31830987f + 1.0f;
        for (uint32_t j : data.m_ChildNeighborListArray[i].m_NeighborArray)
        {
            // The pair tables hold n rows of n entries, with the neighbour choosing the row: for n
            // = 3, i = 1 and j = 2 the entry is 7.
            const size_t pair = i + size_t(j) * n;
            float a = data.m_ChildPairVectorArray[pair].x;
            const float b = data.m_ChildPairVectorArray[pair].y;
            const float s = data.m_ChildPairAvgMagInvArray[pair];
            const float e = pairs[i].y;
            float g = pairs[i].x;
            // A child at the origin has no direction, so its stored pair angle gives way to one
            // measured from the input. Without a usable input angle, or with a pair angle of 0,
            // the child's own angle is set to the pair's instead.
            if (IsOrigin(positions[i]))
                a = pairs[j].x;
            else if (IsOrigin(positions[j]))
                a = g;
            else if (a == 0.0f || inputAtOrigin)
                g = a;
            const float h = 1.0f - (b * (e * s) + a * g) / (b * b + a * a);
            // One neighbour is enough to rule the child out, so the rest need no test.
            if (h <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
    }
    NormalizeWeights(weights, n);
}

void Blend2dFreeformCartesianWeights(const Blend2dDataConstant& data, uint32_t n, float x, float y, float* weights, Vector2f* pairs)
{
    for (uint32_t i = 0; i < n; ++i)
        pairs[i] = Vector2f(x - data.m_ChildPositionArray[i].x, y - data.m_ChildPositionArray[i].y);
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f;
        for (uint32_t j : data.m_ChildNeighborListArray[i].m_NeighborArray)
        {
            if (j == i)
                continue;
            const size_t pair = i + size_t(j) * n;
            const Vector2f& vector = data.m_ChildPairVectorArray[pair];
            // How far the input has moved from child i towards neighbour j. With a pair vector of
            // (2, 0), a factor of 0.25 and an input 0.5 to the right of the child, h is 1 - 0.5 *
            // 2 * 0.25 = 0.75. The smallest h over the neighbours becomes the weight.
            const float h = 1.0f - (pairs[i].x * vector.x + pairs[i].y * vector.y) * data.m_ChildPairAvgMagInvArray[pair];
            if (h < 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
    }
    NormalizeWeights(weights, n);
}
