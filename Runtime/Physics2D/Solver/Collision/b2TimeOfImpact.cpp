#include "Runtime/Physics2D/Solver/Collision/b2TimeOfImpact.h"

namespace
{
// The signed distance of the two proxies along one axis, as a function of time: from the
// closest points (one vertex each) or from a face of one proxy and a vertex of the other.
struct TimeOfImpactSeparation
{
    enum Type
    {
        e_points,
        e_faceA,
        e_faceB
    };

    const b2DistanceProxy* m_proxyA;
    const b2DistanceProxy* m_proxyB;
    b2Sweep m_sweepA, m_sweepB;
    Type m_type;
    b2Vec2 m_localPoint;
    b2Vec2 m_axis;

    // Returns the separation at t1, the axis turned so that it is positive.
    float Initialize(const b2SimplexCache* cache, const b2DistanceProxy* proxyA, const b2Sweep& sweepA,
        const b2DistanceProxy* proxyB, const b2Sweep& sweepB, float t1)
    {
        m_proxyA = proxyA;
        m_proxyB = proxyB;
        const int32_t count = cache->count;
        m_sweepA = sweepA;
        m_sweepB = sweepB;

        b2Transform xfA, xfB;
        m_sweepA.GetTransform(&xfA, t1);
        m_sweepB.GetTransform(&xfB, t1);

        if (count == 1)
        {
            m_type = e_points;
            const b2Vec2 localPointA = m_proxyA->GetVertex(cache->indexA[0]);
            const b2Vec2 localPointB = m_proxyB->GetVertex(cache->indexB[0]);
            const b2Vec2 pointA = b2Mul(xfA, localPointA);
            const b2Vec2 pointB = b2Mul(xfB, localPointB);
            m_axis = pointB - pointA;
            return m_axis.Normalize();
        }

        if (cache->indexA[0] == cache->indexA[1])
        {
            // Two points on B, one on A: B's edge is the face.
            m_type = e_faceB;
            const b2Vec2 localPointB1 = proxyB->GetVertex(cache->indexB[0]);
            const b2Vec2 localPointB2 = proxyB->GetVertex(cache->indexB[1]);

            m_axis = b2Cross(localPointB2 - localPointB1, 1.0f);
            m_axis.Normalize();
            const b2Vec2 normal = b2Mul(xfB.q, m_axis);

            m_localPoint = 0.5f * (localPointB1 + localPointB2);
            const b2Vec2 pointB = b2Mul(xfB, m_localPoint);
            const b2Vec2 pointA = b2Mul(xfA, proxyA->GetVertex(cache->indexA[0]));

            float s = b2Dot(pointA - pointB, normal);
            if (s < 0.0f)
            {
                m_axis = -m_axis;
                s = -s;
            }
            return s;
        }

        // Two points on A, one or two on B: A's edge is the face.
        m_type = e_faceA;
        const b2Vec2 localPointA1 = m_proxyA->GetVertex(cache->indexA[0]);
        const b2Vec2 localPointA2 = m_proxyA->GetVertex(cache->indexA[1]);

        m_axis = b2Cross(localPointA2 - localPointA1, 1.0f);
        m_axis.Normalize();
        const b2Vec2 normal = b2Mul(xfA.q, m_axis);

        m_localPoint = 0.5f * (localPointA1 + localPointA2);
        const b2Vec2 pointA = b2Mul(xfA, m_localPoint);
        const b2Vec2 pointB = b2Mul(xfB, m_proxyB->GetVertex(cache->indexB[0]));

        float s = b2Dot(pointB - pointA, normal);
        if (s < 0.0f)
        {
            m_axis = -m_axis;
            s = -s;
        }
        return s;
    }

    // The deepest points along the axis at time t, and their separation.
    float FindMinSeparation(int32_t* indexA, int32_t* indexB, float t) const
    {
        b2Transform xfA, xfB;
        m_sweepA.GetTransform(&xfA, t);
        m_sweepB.GetTransform(&xfB, t);

        switch (m_type)
        {
        case e_points:
        {
            *indexA = m_proxyA->GetSupport(b2MulT(xfA.q, m_axis));
            *indexB = m_proxyB->GetSupport(b2MulT(xfB.q, -m_axis));
            const b2Vec2 pointA = b2Mul(xfA, m_proxyA->GetVertex(*indexA));
            const b2Vec2 pointB = b2Mul(xfB, m_proxyB->GetVertex(*indexB));
            return b2Dot(pointB - pointA, m_axis);
        }
        case e_faceA:
        {
            const b2Vec2 normal = b2Mul(xfA.q, m_axis);
            const b2Vec2 pointA = b2Mul(xfA, m_localPoint);
            *indexA = -1;
            *indexB = m_proxyB->GetSupport(b2MulT(xfB.q, -normal));
            const b2Vec2 pointB = b2Mul(xfB, m_proxyB->GetVertex(*indexB));
            return b2Dot(pointB - pointA, normal);
        }
        case e_faceB:
        {
            const b2Vec2 normal = b2Mul(xfB.q, m_axis);
            const b2Vec2 pointB = b2Mul(xfB, m_localPoint);
            *indexB = -1;
            *indexA = m_proxyA->GetSupport(b2MulT(xfA.q, -normal));
            const b2Vec2 pointA = b2Mul(xfA, m_proxyA->GetVertex(*indexA));
            return b2Dot(pointA - pointB, normal);
        }
        }
        *indexA = -1;
        *indexB = -1;
        return 0.0f;
    }

    // The separation of the given points along the axis at time t.
    float Evaluate(int32_t indexA, int32_t indexB, float t) const
    {
        b2Transform xfA, xfB;
        m_sweepA.GetTransform(&xfA, t);
        m_sweepB.GetTransform(&xfB, t);

        switch (m_type)
        {
        case e_points:
        {
            const b2Vec2 pointA = b2Mul(xfA, m_proxyA->GetVertex(indexA));
            const b2Vec2 pointB = b2Mul(xfB, m_proxyB->GetVertex(indexB));
            return b2Dot(pointB - pointA, m_axis);
        }
        case e_faceA:
        {
            const b2Vec2 normal = b2Mul(xfA.q, m_axis);
            const b2Vec2 pointA = b2Mul(xfA, m_localPoint);
            const b2Vec2 pointB = b2Mul(xfB, m_proxyB->GetVertex(indexB));
            return b2Dot(pointB - pointA, normal);
        }
        case e_faceB:
        {
            const b2Vec2 normal = b2Mul(xfB.q, m_axis);
            const b2Vec2 pointB = b2Mul(xfB, m_localPoint);
            const b2Vec2 pointA = b2Mul(xfA, m_proxyA->GetVertex(indexA));
            return b2Dot(pointA - pointB, normal);
        }
        }
        return 0.0f;
    }
};
} // namespace

void b2TimeOfImpact(b2TOIOutput* output, const b2TOIInput* input)
{
    output->state = b2TOIOutput::e_unknown;
    output->t = input->tMax;

    const b2DistanceProxy* proxyA = &input->proxyA;
    const b2DistanceProxy* proxyB = &input->proxyB;

    b2Sweep sweepA = input->sweepA;
    b2Sweep sweepB = input->sweepB;
    // Large angles lose precision in the rotation: keep them within one turn.
    sweepA.Normalize();
    sweepB.Normalize();

    const float tMax = input->tMax;
    const float totalRadius = proxyA->m_radius + proxyB->m_radius;
    const float target = b2Max(b2LinearSlop, totalRadius - 3.0f * b2LinearSlop);
    const float tolerance = 0.25f * b2LinearSlop;

    float t1 = 0.0f;
    int32_t iteration = 0;

    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceInput distanceInput;
    distanceInput.proxyA = input->proxyA;
    distanceInput.proxyB = input->proxyB;
    distanceInput.useRadii = false;

    // Each outer pass takes the closest features at t1 as a separating axis and advances t1 to
    // where that axis's separation reaches the target.
    for (;;)
    {
        b2Transform xfA, xfB;
        sweepA.GetTransform(&xfA, t1);
        sweepB.GetTransform(&xfB, t1);

        distanceInput.transformA = xfA;
        distanceInput.transformB = xfB;
        b2DistanceOutput distanceOutput;
        b2Distance(&distanceOutput, &cache, &distanceInput);

        if (distanceOutput.distance <= 0.0f)
        {
            output->state = b2TOIOutput::e_overlapped;
            output->t = 0.0f;
            break;
        }
        if (distanceOutput.distance < target + tolerance)
        {
            output->state = b2TOIOutput::e_touching;
            output->t = t1;
            break;
        }

        TimeOfImpactSeparation fcn;
        fcn.Initialize(&cache, proxyA, sweepA, proxyB, sweepB, t1);

        // Resolve the deepest points; a polygon can need as many passes as it has vertices.
        bool done = false;
        float t2 = tMax;
        int32_t pushBackIteration = 0;
        for (;;)
        {
            int32_t indexA, indexB;
            float s2 = fcn.FindMinSeparation(&indexA, &indexB, t2);

            if (s2 > target + tolerance)
            {
                output->state = b2TOIOutput::e_separated;
                output->t = tMax;
                done = true;
                break;
            }
            if (s2 > target - tolerance)
            {
                // Close enough at t2: advance and take a new axis.
                t1 = t2;
                break;
            }

            float s1 = fcn.Evaluate(indexA, indexB, t1);
            if (s1 < target - tolerance)
            {
                output->state = b2TOIOutput::e_failed;
                output->t = t1;
                done = true;
                break;
            }
            if (s1 <= target + tolerance)
            {
                output->state = b2TOIOutput::e_touching;
                output->t = t1;
                done = true;
                break;
            }

            // Root of s(t) = target in [t1, t2]: bisection and secant steps alternate, the
            // secant for speed, the bisection so that the bracket always shrinks.
            int32_t rootIterationCount = 0;
            float a1 = t1, a2 = t2;
            for (;;)
            {
                float t;
                if (rootIterationCount & 1)
                    t = a1 + (target - s1) * (a2 - a1) / (s2 - s1);
                else
                    t = 0.5f * (a1 + a2);
                ++rootIterationCount;

                const float s = fcn.Evaluate(indexA, indexB, t);
                if (std::fabs(s - target) < tolerance)
                {
                    t2 = t;
                    break;
                }
                if (s > target)
                {
                    a1 = t;
                    s1 = s;
                }
                else
                {
                    a2 = t;
                    s2 = s;
                }
                if (rootIterationCount == b2MaxTOIRootIterations)
                    break;
            }

            ++pushBackIteration;
            if (pushBackIteration == b2MaxPolygonVertices)
                break;
        }

        ++iteration;
        if (done)
            break;
        if (iteration == b2MaxTOIIterations)
        {
            output->state = b2TOIOutput::e_failed;
            output->t = t1;
            break;
        }
    }
}
