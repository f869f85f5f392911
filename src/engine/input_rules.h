#pragma once
// What makes a design computable. Calculate checks these rules before it runs a step, so that a
// design the method cannot compute is refused with a message that names the input, instead of
// giving zeros or numbers that are not numbers. The window, the command-line tool and the report
// all go through Calculate and so through these rules.

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "errors.h"

class tTieback_Level1;

// A design refused by the input rules. The message names the input, its value in the units of
// the design's unit system, and the rule; its numbers can be written with the user's decimal
// separator (what() uses ".").
class InputError : public TessalineError {
  public:
    using Piece = std::variant<std::string, double>;
    explicit InputError(std::vector<Piece> pieces);
    // The message with `decimalSeparator` in its numbers.
    std::string Message(char decimalSeparator) const;

  private:
    std::vector<Piece> pieces_;
};

// The largest magnitude an input may have. Far beyond any wall, and small enough that the
// products and powers of the analysis stay finite in double precision.
inline constexpr double kLargestInput = 1e12;

// The first rule that the design breaks, or nothing when it can be computed.
std::optional<InputError> FindInputProblem(const tTieback_Level1& m);

// Raises the InputError of FindInputProblem, if any.
void CheckInputs(const tTieback_Level1& m);
