/*
 * Gives problem kinds their fixed script names and problems their printed form, with a line number
 * where one is known.
 */
#include "vrplib/solution.h"

namespace geninst {

std::string_view ProblemKindName(TProblemKind kind) {
    switch (kind) {
    case TProblemKind::UnknownCustomer:
        return "unknown_customer";
    case TProblemKind::NoRoute:
        return "no_route";
    case TProblemKind::Duplicate:
        return "duplicate";
    case TProblemKind::Missing:
        return "missing";
    case TProblemKind::EmptyRoute:
        return "empty_route";
    case TProblemKind::OverCapacity:
        return "over_capacity";
    case TProblemKind::OverLimit:
        return "over_limit";
    case TProblemKind::TooManyRoutes:
        return "too_many_routes";
    case TProblemKind::CostMismatch:
        return "cost_mismatch";
    }
    // Reached only by a value that is none of the enumerators above; a new kind needs its own
    // case, or scripts see this word.
    return "unknown";
}

std::string TSolutionProblem::Text() const {
    return Line > 0 ? "line " + std::to_string(Line) + ": " + Message : Message;
}

} // namespace geninst
