#pragma once
// UniqueName: the name proposed for a new item. A name no item of the given tables bears is used
// as it is. Otherwise the base is the name without its trailing ASCII digits ("_" when the name
// is all digits); every name that is the base followed by one to four ASCII digits marks that
// number as used; the proposal is the base and the smallest unused number 1..9999 (0 when all
// are used).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/named_table.h"

namespace lumo {

std::string UniqueName(std::initializer_list<const NamedTable*> tables, std::string_view name);
std::string UniqueName(const std::vector<const NamedTable*>& tables, std::string_view name);
// The same rule over a plain list of names.
std::string UniqueNameAmong(const std::vector<std::string_view>& names, std::string_view name);

}  // namespace lumo
