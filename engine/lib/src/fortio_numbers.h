// Number text of the Fortran-style I/O kit, shared by the fixed-column and
// the list-directed readers. Private to engine/lib.
#pragma once

#include "enginelib/fortio_fields.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fortio::detail {

enum class NumberResult { Ok, Malformed, OutOfRange, NonFinite };

// A whole number: optional sign and digits. `emptyIsZero`: an empty text or
// a lone sign is 0 (a blank fixed-column field).
NumberResult parseInt(std::string_view text, bool emptyIsZero, std::int32_t& out);

// A real: [sign] digits [. digits] [exponent], the exponent written E+03,
// E3, D3, Q3 or +3 (letters in either case), or Inf/Infinity/NaN.
// `impliedDecimals` apply when the mantissa has no point. `emptyIsZero`: an
// empty text, a lone sign or a lone point is 0 (a blank fixed-column field).
// Rounded once, to nearest, into the target type.
NumberResult parseReal(std::string_view text, int impliedDecimals, bool emptyIsZero, float& out);
NumberResult parseReal(std::string_view text, int impliedDecimals, bool emptyIsZero, double& out);

// A real of an input file. Input files never hold a non-finite number: as
// parseReal, but NaN and the infinities ("nan", "Inf", "-infinity", any
// case) give NonFinite; a number beyond the target type's range stays
// OutOfRange.
NumberResult parseInputReal(std::string_view text, int impliedDecimals, bool emptyIsZero, float& out);
NumberResult parseInputReal(std::string_view text, int impliedDecimals, bool emptyIsZero, double& out);

}  // namespace fortio::detail
