/*
 * Keeps a tree of local poses and derives world poses from them. World pose getters walk the
 * father chain on each call, and world setters convert into the father's space and store a local
 * value. Matrix queries fill a cache per node, which stays right only while changes reach the
 * whole subtree: immediate setters call NotifyTransformChanged, which clears caches and sends
 * messages, while deferred ones collect bits in m_PendingChanges for FlushPendingTransformChanges
 * to deliver. m_LocalTransformType must follow the scale, since the matrix code skips scaling on
 * its word.
 */
#include "Runtime/ObjectModel/Transform.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>
#include <cstddef>

RADIR_IMPLEMENT_OBJECT_CLASS(Transform)
RADIR_IMPLEMENT_RUN_TRANSFER(Transform)

namespace
{
// Matrix queries carry at most this many dirty Transforms on the call frame; a deeper dirty
// chain has its excess computed by the slow path first.
constexpr int kMatrixStackSize = 31;

// A quaternion shorter than 1e-5 has no usable direction, and dividing by its length would blow
// up, so it becomes the identity.
Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    return length < 1e-5f ? Quaternionf::identity : q * (1.0f / length);
}

// A flattened axis cannot be inverted; it yields 0, so inverse results stay finite and that
// coordinate collapses to 0.
float InverseScaleAxis(float scale)
{
    return std::fabs(scale) > 1e-5f ? 1.0f / scale : 0.0f;
}

// Compares components, not angles: q and -q come out far apart, so a caller that treats them as
// equal has to test both signs.
float SqrDistance(const Quaternionf& a, const Quaternionf& b)
{
    const Quaternionf d = a - b;
    return Dot(d, d);
}

// One step up: a point in a node's space carried into its father's.
Vector3f StepUp(const Vector3f& point, const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // The order is scale, rotate, translate; InverseTransformPoint undoes the same steps
    // backwards.
    return position + RotateVectorByQuat(rotation, Scale(scale, point));
}

// Builds rotation times scale: each column, the image of one local axis, is multiplied by that
// axis's scale, so scaling acts before rotation.
Matrix3x3f RotationAndScale(const Quaternionf& rotation, const Vector3f& scale)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(rotation, m);
    for (int row = 0; row < 3; ++row)
    {
        m.Get(row, 0) *= scale.x;
        m.Get(row, 1) *= scale.y;
        m.Get(row, 2) *= scale.z;
    }
    return m;
}
} // namespace

// The matrix cache starts invalid and the pending bits start as kScaleChangeMask, so the first
// notification reports position, rotation and scale whatever mask it is given.
Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Radir::Component(label, mode)
    , m_Children(label)
    , m_SceneRootNode(this)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof" // single inheritance: offsets are fixed
    // The children array is {data, label, size, capacity}: its count starts the second line.
    static_assert(offsetof(Transform, m_Children) + 16 == 64 && offsetof(Transform, m_Father) + sizeof(m_Father) <= 128,
        "the children count, the local position and rotation, the flags and the father share the second line");
    static_assert(offsetof(Transform, m_LocalScale) == 128, "the scale starts the third line");
#pragma GCC diagnostic pop
}

Transform::~Transform() = default;

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity;
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    UpdateTransformType();
    // Cleared here as well, because without a game object no notification runs to do it.
    m_CachedMatrixValid = false;
    if (GetGameObjectPtr() != nullptr)
        NotifyTransformChanged(kScaleChangeMask);
}

uint32_t Transform::GetMessageInterest()
{
    // The answer is bit 8 or nothing; OnMessageInterestChanged keeps the same bit, so the listener
    // flag holds 0 or 8 and is tested against zero.
    Radir::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kTransformChanged) ? 8u : 0u;
}

void Transform::OnMessageInterestChanged(uint32_t mask)
{
    m_HasTransformChangedListener = uint8_t(mask & 8u);
}

// ---- Transform type ------------------------------------------------------------------------

void Transform::UpdateTransformType()
{
    const float x = m_LocalScale.x;
    const float y = m_LocalScale.y;
    const float z = m_LocalScale.z;
    // The test is per neighbouring pair and absolute. (2, 2, 2) is uniform; (1, 1, 1.00005) still
    // counts as no scale at all, and the matrix code then ignores the difference.
    const bool uniform = std::fabs(x - y) <= 1e-4f && std::fabs(y - z) <= 1e-4f;
    if (uniform)
    {
        // A uniform negative scale mirrors space, so it is filed as non-uniform and odd: (-1, -1,
        // -1) gives 2 | 4 = 6. Below, the sign of the product decides: (-1, 2, 3) gives 6, while
        // (-1, -2, 3) has two mirrors that cancel and gives 2.
        if (std::fabs(x - 1.0f) <= 1e-4f)
            m_LocalTransformType = kNoScaleTransform;
        else
            m_LocalTransformType
                = x < 0.0f ? kNonUniformScaleTransform | kOddNegativeScaleTransform : kUniformScaleTransform;
    }
    else
        m_LocalTransformType
            = x * y * z < 0.0f ? kNonUniformScaleTransform | kOddNegativeScaleTransform : kNonUniformScaleTransform;
}

// Bit 4 ends as the parity of the mirrored nodes from the Transform up to the root; a
// non-uniform scale anywhere hides a uniform one.
int Transform::CombineWorldTransformType(int bits, const Transform& transform)
{
    // Callers OR types together, which cannot show that two mirrors cancel, so the parity is
    // recounted by XOR over the chain. With a node and its father both of type 6, the bits start
    // at 6, drop to 2, become 6 at the node and 2 at the father. Without the bit on entry there is
    // nothing to recount.
    if (bits & kOddNegativeScaleTransform)
    {
        bits &= ~kOddNegativeScaleTransform;
        for (const Transform* node = &transform; node != nullptr; node = node->m_Father)
        {
            const int local = node->m_LocalTransformType;
            bits = ((bits | local) & ~kOddNegativeScaleTransform) | ((bits ^ local) & kOddNegativeScaleTransform);
        }
    }
    if (bits & kNonUniformScaleTransform)
        bits &= ~kUniformScaleTransform;
    return bits;
}

// ---- Local pose setters --------------------------------------------------------------------

void Transform::SetLocalPosition(const Vector3f& position)
{
    // The comparison is exact, and an equal value sends nothing; bits already pending stay for the
    // next notification or flush.
    if (position == m_LocalPosition)
        return;
    m_LocalPosition = position;
    NotifyTransformChanged(kPositionChanged);
}

// Stores the quaternion as given. The world pose code inverts rotations by conjugation, which
// holds only for unit length, so the caller must pass a normalized one.
void Transform::SetLocalRotationRaw(const Quaternionf& rotation)
{
    if (rotation == m_LocalRotation)
        return;
    m_LocalRotation = rotation;
    NotifyTransformChanged(kRotationChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    SetLocalRotationRaw(NormalizeOrIdentity(rotation));
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (scale == m_LocalScale)
        return;
    m_LocalScale = scale;
    // Must precede the notification: a listener may ask for a matrix, and CalculateLocalMatrix
    // reads the type to decide whether to apply the scale.
    UpdateTransformType();
    NotifyTransformChanged(kScaleChangeMask);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees, int order)
{
    constexpr float kDegreesToRadians = 0.017453294f;
    SetLocalRotation(EulerToQuaternion(degrees * kDegreesToRadians, order));
}

Vector3f Transform::GetLocalEulerAngles(int order) const
{
    constexpr float kTwoPi = 6.2831855f;
    Vector3f angles = QuaternionToEuler(NormalizeOrIdentity(m_LocalRotation), order);
    for (int i = 0; i < 3; ++i)
    {
        // Brings angles into 0 to 360 degrees: -90 degrees is -1.5708, becomes 4.7124 and leaves
        // as 270. The 1e-4 margins keep rounding noise around zero from flipping between 0 and
        // nearly 360.
        if (angles[i] < -1e-4f)
            angles[i] += kTwoPi;
        else if (angles[i] > 6.2830853f)
            angles[i] -= kTwoPi;
        angles[i] *= 57.295776f;
    }
    return angles;
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // Normalized before comparing, since the stored rotation is what the new one would replace; an
    // unnormalized copy of the current rotation then counts as no change.
    const Quaternionf normalized = NormalizeOrIdentity(rotation);
    if (normalized == m_LocalRotation && position == m_LocalPosition && scale == m_LocalScale)
        return;
    m_LocalRotation = normalized;
    m_LocalPosition = position;
    // One notification covers all three values. Position and rotation are reported together even
    // if only one of them differs.
    int mask = kPositionAndRotationChanged;
    if (!(scale == m_LocalScale))
    {
        m_LocalScale = scale;
        mask = kScaleChangeMask;
    }
    UpdateTransformType();
    NotifyTransformChanged(mask);
}

void Transform::SetLocalPositionDeferred(const Vector3f& position)
{
    // The limit is a distance of 1e-5, squared. It is measured from the stored value, so a run of
    // smaller steps gets through once their sum exceeds it.
    if (SqrMagnitude(position - m_LocalPosition) <= 1e-10f)
        return;
    m_LocalPosition = position;
    m_PendingChanges |= kPositionChanged;
}

void Transform::SetLocalRotationDeferred(const Quaternionf& rotation)
{
    // q and -q are the same rotation.
    if (SqrDistance(rotation, m_LocalRotation) <= 1e-10f || SqrDistance(-rotation, m_LocalRotation) <= 1e-10f)
        return;
    m_LocalRotation = rotation;
    m_PendingChanges |= kRotationChanged;
}

void Transform::SetLocalScaleDeferred(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) <= 1e-10f)
        return;
    m_LocalScale = scale;
    m_PendingChanges |= kScaleChanged;
    UpdateTransformType();
}

void Transform::SetLocalScaleSilently(const Vector3f& scale)
{
    m_LocalScale = scale;
    m_PendingChanges |= kScaleChanged;
    UpdateTransformType();
}

// Copies the type along with the scale, as the two must agree. Neither pending bits nor the cache
// change, so the caller has to notify.
void Transform::CopyLocalPose(const Transform& other)
{
    m_LocalRotation = other.m_LocalRotation;
    m_LocalPosition = other.m_LocalPosition;
    m_LocalScale = other.m_LocalScale;
    m_LocalTransformType = other.m_LocalTransformType;
}

// ---- World pose ----------------------------------------------------------------------------

Vector3f Transform::GetPosition() const
{
    // The local position is already in the father's space, so the walk starts at the father. A
    // local x of 1 under an unrotated father at x 5 with scale 2 gives 5 + 2 * 1 = 7.
    Vector3f position = m_LocalPosition;
    for (const Transform* node = m_Father; node != nullptr; node = node->m_Father)
        position = StepUp(position, node->m_LocalPosition, node->m_LocalRotation, node->m_LocalScale);
    return position;
}

Quaternionf Transform::GetRotation() const
{
    // Each father multiplies from the left, so the node's own rotation applies first. Scale is
    // left out, so a mirrored ancestor does not show in the result.
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* node = m_Father; node != nullptr; node = node->m_Father)
        rotation = node->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* node = m_Father; node != nullptr; node = node->m_Father)
    {
        position = StepUp(position, node->m_LocalPosition, node->m_LocalRotation, node->m_LocalScale);
        rotation = node->m_LocalRotation * rotation;
    }
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    // Starts at this Transform, not its father: the point lies in this node's own space.
    Vector3f result = point;
    for (const Transform* node = this; node != nullptr; node = node->m_Father)
        result = StepUp(result, node->m_LocalPosition, node->m_LocalRotation, node->m_LocalScale);
    return result;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    // The recursion reaches the root first and unwinds downwards, each level subtracting the
    // position, turning back and dividing by the scale. World x 7 under a root at 5 with scale 2
    // becomes (7 - 5) / 2 = 1.
    Vector3f local = m_Father != nullptr ? m_Father->InverseTransformPoint(point) : point;
    local = RotateVectorByQuat(Conjugate(m_LocalRotation), local - m_LocalPosition);
    if (m_LocalTransformType != kNoScaleTransform)
    {
        local.x *= InverseScaleAxis(m_LocalScale.x);
        local.y *= InverseScaleAxis(m_LocalScale.y);
        local.z *= InverseScaleAxis(m_LocalScale.z);
    }
    return local;
}

// Neither position nor scale takes part, so with unit rotations the length is kept.
Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f result = RotationAndScale(m_LocalRotation, m_LocalScale);
    for (const Transform* node = m_Father; node != nullptr; node = node->m_Father)
    {
        Matrix3x3f father = RotationAndScale(node->m_LocalRotation, node->m_LocalScale);
        father *= result;
        result = father;
    }
    return result;
}

Matrix3x3f Transform::GetWorldScale() const
{
    // Taking the world rotation off the left leaves the scale. Where a rotated child sits under a
    // non-uniform scale, the rest also holds skew off the diagonal, which GetLossyScale drops.
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    inverseRotation *= GetWorldRotationAndScale();
    return inverseRotation;
}

Vector3f Transform::GetLossyScale() const
{
    const Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

void Transform::SetPosition(const Vector3f& position)
{
    SetLocalPosition(m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position);
}

void Transform::SetRotationRaw(const Quaternionf& rotation)
{
    // World rotation is the father's times the local one, so the father's conjugate on the left
    // isolates the local part.
    SetLocalRotationRaw(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    const Quaternionf local = m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation;
    SetLocalRotationRaw(NormalizeOrIdentity(local));
}

// Notifies even when the pose is unchanged, unlike SetPosition and SetRotation, which go through
// the comparing local setters.
void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationSilently(position, rotation);
    NotifyTransformChanged(kPositionAndRotationChanged);
}

// Sets no pending bit, so a later flush will not notice the move by itself; the caller has to pass
// the mask to NotifyTransformChanged.
void Transform::SetPositionSilently(const Vector3f& position)
{
    m_LocalPosition = m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position;
}

void Transform::SetRotationSilently(const Quaternionf& rotation)
{
    // Stored without normalizing, whereas SetPositionAndRotationSilently normalizes.
    m_LocalRotation = m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation;
}

void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    if (m_Father == nullptr)
    {
        m_LocalPosition = position;
        m_LocalRotation = NormalizeOrIdentity(rotation);
        return;
    }
    m_LocalPosition = m_Father->InverseTransformPoint(position);
    m_LocalRotation = NormalizeOrIdentity(Conjugate(m_Father->GetRotation()) * rotation);
}

// The local scale whose world rotation-and-scale comes closest to the target; a skewed target
// loses its off-diagonal part.
void Transform::SetWorldRotationAndScaleSilently(const Matrix3x3f& target)
{
    // With the own scale at one, the world matrix is the basis the new scale will act in, and its
    // inverse times the target leaves that scale. Under a father of scale 2, a target of 6 on the
    // diagonal gives 0.5 * 6 = 3.
    m_LocalScale = Vector3f::one;
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    inverse *= target;
    m_LocalScale = Vector3f(inverse.Get(0, 0), inverse.Get(1, 1), inverse.Get(2, 2));
    UpdateTransformType();
}

// ---- Matrices ------------------------------------------------------------------------------

// Matrix4x4f::SetTRS (SetTR without scale) written out in place: the same arithmetic, without
// the temporaries and the call, since this runs once per node of every refreshed hierarchy.
void Transform::CalculateLocalMatrix(Matrix4x4f& matrix) const
{
    const Quaternionf& q = m_LocalRotation;
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    float* m = matrix.m_Data;
    // Storage is by column: elements 0 to 2 are the image of the x axis and 12 to 14 the
    // translation. A quarter turn about z has z = w = 0.7071, so zz and wz are 1 and the x axis
    // becomes (0, 1, 0). The formula assumes a unit quaternion.
    m[0] = 1.0f - (yy + zz);
    m[1] = xy + wz;
    m[2] = xz - wy;
    m[3] = 0.0f;
    m[4] = xy - wz;
    m[5] = 1.0f - (xx + zz);
    m[6] = yz + wx;
    m[7] = 0.0f;
    m[8] = xz + wy;
    m[9] = yz - wx;
    m[10] = 1.0f - (xx + yy);
    m[11] = 0.0f;
    m[12] = m_LocalPosition.x;
    m[13] = m_LocalPosition.y;
    m[14] = m_LocalPosition.z;
    m[15] = 1.0f;
    if (m_LocalTransformType != kNoScaleTransform)
    {
        // Scales the three axis columns only; the translation column must stay as it is, because
        // the scale applies before the move.
        for (int row = 0; row < 3; ++row)
        {
            m[row] *= m_LocalScale.x;
            m[row + 4] *= m_LocalScale.y;
            m[row + 8] *= m_LocalScale.z;
        }
    }
}

void Transform::StoreWorldMatrix(const Matrix4x4f& local, int bits) const
{
    // The father's cache must already be valid, which CalculateTransformMatrix ensures by working
    // from the top down.
    if (m_Father != nullptr)
    {
        MultiplyAffine(m_Father->m_CachedLocalToWorld, local, m_CachedLocalToWorld);
        bits |= m_Father->m_CachedWorldType;
    }
    else
        m_CachedLocalToWorld = local;
    // Runs after the father's bits are merged in, because its recount of mirrors starts only if
    // the odd bit is present.
    m_CachedWorldType = uint8_t(CombineWorldTransformType(bits, *this));
    m_CachedMatrixValid = true;
}

// A dirty Transform too deep for the stack: its world matrix from its own and its ancestors'
// local matrices, up to the first ancestor with a valid cache. Only this Transform's cache is
// filled.
int Transform::CalculateTransformMatrixSlow() const
{
    Matrix4x4f result;
    CalculateLocalMatrix(result);
    int bits = m_LocalTransformType;
    Matrix4x4f local;
    Matrix4x4f product;
    for (const Transform* node = m_Father; node != nullptr; node = node->m_Father)
    {
        if (node->m_CachedMatrixValid)
        {
            // A valid cache already contains everything above its node, matrix and type alike, so
            // the walk can end here.
            MultiplyAffine(node->m_CachedLocalToWorld, result, product);
            result = product;
            bits |= node->m_CachedWorldType;
            break;
        }
        node->CalculateLocalMatrix(local);
        MultiplyAffine(local, result, product);
        result = product;
        bits |= node->m_LocalTransformType;
    }
    m_CachedLocalToWorld = result;
    m_CachedWorldType = uint8_t(CombineWorldTransformType(bits, *this));
    m_CachedMatrixValid = true;
    return m_CachedWorldType;
}

// The dirty part of the chain is pushed bottom-up, then rebuilt top-down, each node from its
// father's fresh cache:
//
//   root (clean) <- A (dirty) <- B (dirty) <- this      stack: this, B, A
//
// Nothing is allocated; every Transform on the stack ends with a valid cache.
int Transform::CalculateTransformMatrix(Matrix4x4f& matrix) const
{
    if (!m_CachedMatrixValid)
    {
        const Transform* stack[kMatrixStackSize];
        int count = 0;
        stack[count++] = this;
        // Stops at the first valid ancestor, whose cache can stand for the whole chain above
        // because every notification clears the full subtree.
        for (const Transform* father = m_Father; father != nullptr && !father->m_CachedMatrixValid;
             father = father->m_Father)
        {
            // With 40 dirty nodes the stack holds this one and 30 ancestors; the 32nd node is
            // filled by the slow path, giving the top of the stack a valid father, and the 8 above
            // it stay dirty.
            if (count == kMatrixStackSize)
            {
                father->CalculateTransformMatrixSlow();
                break;
            }
            stack[count++] = father;
        }

        Matrix4x4f local;
        for (int i = count - 1; i >= 0; --i)
        {
            const Transform* node = stack[i];
            node->CalculateLocalMatrix(local);
            node->StoreWorldMatrix(local, node->m_LocalTransformType);
        }
    }
    matrix = m_CachedLocalToWorld;
    return m_CachedWorldType;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f matrix;
    CalculateTransformMatrix(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f result;
    Matrix4x4f step;
    Matrix4x4f product;
    bool first = true;
    for (const Transform* node = this; node != nullptr; node = node->m_Father)
    {
        // Each node's inverse is built separately and multiplied on the right, as the inverse of a
        // product reverses its order. A zero scale thus gives a zero row instead of a singular
        // matrix to invert. The cache is not used.
        step.SetTRInverse(node->m_LocalPosition, node->m_LocalRotation);
        if (node->m_LocalTransformType != kNoScaleTransform)
        {
            const Vector3f inverseScale(InverseScaleAxis(node->m_LocalScale.x), InverseScaleAxis(node->m_LocalScale.y),
                InverseScaleAxis(node->m_LocalScale.z));
            // All four columns, since the inverse scale comes last and must also act on the
            // inverse translation.
            for (int column = 0; column < 4; ++column)
            {
                step.Get(0, column) *= inverseScale.x;
                step.Get(1, column) *= inverseScale.y;
                step.Get(2, column) *= inverseScale.z;
            }
        }
        if (first)
            result = step;
        else
        {
            MultiplyAffine(result, step, product);
            result = product;
        }
        first = false;
    }
    return result;
}

// Only the axes are free of scale; the position still reflects the ancestors' scales. With any
// scale in the chain, this differs from GetLocalToWorldMatrix.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}

// ---- Notification --------------------------------------------------------------------------

void Transform::NotifyTransformChanged(int mask)
{
    // Taken and cleared before any message goes out, so bits a listener sets here are kept for the
    // next round. The cache is dropped first too, so a listener asking for this matrix gets the
    // new one.
    const int pending = m_PendingChanges;
    m_PendingChanges = 0;
    m_CachedMatrixValid = false;

    int own = mask | pending;
    // Pending bits mean the Transform itself changed, not only an ancestor.
    if (pending != 0)
        own &= ~kChangedThroughAncestor;

    // A parent change has to reach the game object even if nobody listens for transform changes.
    if (m_HasTransformChangedListener != 0 || (own & kParentChanged))
    {
        if (Radir::GameObject* gameObject = GetGameObjectPtr())
        {
            if (m_HasTransformChangedListener != 0)
            {
                MessageArgument argument = MessageArgument::Int(own);
                gameObject->DispatchMessage(kTransformChanged, argument);
            }
            if (own & (kParentChanged | kSiblingOrderChanged))
            {
                gameObject->RefreshActivation();
                gameObject->DispatchMessage(kTransformParentChanged);
            }
        }
    }

    // Any change above moves the descendants, so a rotation 0x02 goes down as 0x103. A
    // parent-changed bit is passed on as well, so the whole subtree refreshes its activation.
    const int descendantMask = mask | pending | kDescendantChangeBits;
    // Visits children even if their caches are already invalid: the slow path can leave a valid
    // node below a dirty one, so stopping early would keep a stale matrix. The size is read on
    // each pass because listeners may alter the array.
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->NotifyTransformChanged(descendantMask);
}

void Transform::FlushPendingTransformChanges(bool childrenWarm)
{
    // The pending bits alone form the message, so the mask is 0. The notification also consumes
    // the pending bits of all descendants, which leaves nothing to flush below.
    if (m_PendingChanges != 0)
    {
        // Covers the whole subtree.
        NotifyTransformChanged(0);
        return;
    }
    // Children most often lie on cache lines of their own that another thread wrote last (an
    // animation job): ask for all of them at once rather than miss on one after the other.
    if (!childrenWarm)
    {
        for (size_t i = 0; i < m_Children.size(); ++i)
            __builtin_prefetch(&m_Children[i]->m_PendingChanges, 1);
    }
    // The byte stores below may alias anything, so the array is held in locals; only a nested
    // flush, whose listeners may change this Transform's children, makes them read again.
    Transform* const* children = m_Children.data();
    size_t count = m_Children.size();
    for (size_t i = 0; i < count; ++i)
    {
        Transform& child = *children[i];
        // An animated leaf without listeners (the common case) has nothing to tell anyone: its
        // notification would only clear its bits and its matrix cache.
        const int pending = child.m_PendingChanges;
        // A pending parent change excludes the shortcut, as it must reach the game object; a child
        // with children needs the recursion because its descendants may have pending bits.
        if (child.m_Children.empty() && (child.m_HasTransformChangedListener | (pending & kParentChanged)) == 0)
            [[likely]]
        {
            // A child without pending bits keeps its cache: no pending ancestor gets this far, so
            // its matrix still holds.
            if (pending != 0) [[likely]]
            {
                child.m_PendingChanges = 0;
                child.m_CachedMatrixValid = false;
            }
            continue;
        }
        child.FlushPendingTransformChanges(childrenWarm);
        children = m_Children.data();
        count = m_Children.size();
    }
}

// Clears the subtree's caches without sending messages or touching pending bits, so changes still
// waiting are reported later.
void Transform::InvalidateMatrixCaches()
{
    m_CachedMatrixValid = false;
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->InvalidateMatrixCaches();
}
