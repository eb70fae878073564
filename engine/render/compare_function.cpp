/*
 * Registers the names of CompareFunction's values during static initialisation, so nothing has to
 * call in here.
 */
#include "engine/render/compare_function.h"

#include "engine/types/value_types.h"

namespace engine {

namespace {
// Exists only so that its initialiser runs the registration. A value added to the enum needs its
// pair here too.
[[maybe_unused]] const bool registered = RegisterEnum<CompareFunction>(
    "CompareFunction", {{"Disabled", CompareFunction::Disabled},
                        {"Never", CompareFunction::Never},
                        {"Less", CompareFunction::Less},
                        {"Equal", CompareFunction::Equal},
                        {"LessEqual", CompareFunction::LessEqual},
                        {"Greater", CompareFunction::Greater},
                        {"NotEqual", CompareFunction::NotEqual},
                        {"GreaterEqual", CompareFunction::GreaterEqual},
                        {"Always", CompareFunction::Always}});
}  // namespace

}  // namespace engine
