#include "extendedtrig.h"

// GCC's quad-precision library; declared here because its header does not
// compile with every compiler that builds this project.
extern "C" {
__float128 sinq(__float128) noexcept;
__float128 cosq(__float128) noexcept;
__float128 asinq(__float128) noexcept;
__float128 atan2q(__float128, __float128) noexcept;
}

namespace kaleido {

Extended extendedSin(Extended x) {
    return static_cast<Extended>(sinq(static_cast<__float128>(x)));
}

Extended extendedCos(Extended x) {
    return static_cast<Extended>(cosq(static_cast<__float128>(x)));
}

Extended extendedAsin(Extended x) {
    return static_cast<Extended>(asinq(static_cast<__float128>(x)));
}

Extended extendedAtan2(Extended y, Extended x) {
    return static_cast<Extended>(atan2q(static_cast<__float128>(y), static_cast<__float128>(x)));
}

} // namespace kaleido
