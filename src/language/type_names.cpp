#include "language/type_names.h"

namespace lumo {

std::string DataTypeName(DataTypeCode code, ProgramModel& model, const LibraryLookup& libs,
                         int32_t ownLibrary) {
  switch (code) {
    case 0: return {};
    case kTypeAll: return "通用型";
    case kTypeNumeric: return "数值型";
    case kTypeVariableRef: return "容器参考型";
    case kTypeCondition: return "条件语句型";
    default: break;
  }
  switch (ClassifyType(code)) {
    case TypeClass::System: {
      const SystemTypeInfo* t = FindSystemType(code);
      return t ? t->name : "??";
    }
    case TypeClass::Program: return model.ReferenceName(ItemId(code), ProgramModel::NameUse::Text);
    case TypeClass::Library: {
      int32_t lib = (code >> 16) == 0 ? ownLibrary : LibraryNumberOf(code);
      int32_t type = LibraryTypeIndexOf(code);
      if (lib < 0 || type < 0 || type >= libs.DataTypeCount(lib)) return "??";
      const char* name = libs.DataTypeName(lib, type);
      return name ? name : "??";
    }
    default: return "??";
  }
}

}  // namespace lumo
