/*
 * Maps an item's kind to the Chinese label shown to the user. For containers, units and constants
 * the tag also decides the label.
 */
#include "model/item_id.h"

namespace lumo {

const char* ItemKindLabel(uint32_t kind, uint32_t tag) {
  switch (kind) {
    case kKindUserType: return "自定义数据类型";
    case kKindWindow: return "窗口";
    case kKindReport: return "报表";
    case kKindSubprogram: return "子程序";
    case kKindContainer:
      switch (tag) {
        case kTagGlobalVariable: return "全局容器";
        case kTagSetVariable: return "程序集容器";
        case kTagLocalVariable: return "局部容器";
        case kTagMember: return "成员容器";
        case kTagDllParameter: return "DLL命令参数";
        default: return "";
      }
    case kKindUnit:
      if (tag == kTagMenuItem) return "菜单项";
      // Every other unit tag, including the window's own record, is labelled as a window unit.
      return "窗口单元";
    case kKindReportUnit: return "报表单元";
    case kKindConstant:
      switch (tag) {
        case kTagConstant: return "常量";
        case kTagPicture: return "图片资源";
        case kTagSound: return "声音资源";
        default: return "";
      }
    case kKindProgramSet: return "程序集";
    case kKindDllCommand: return "Dll命令";
    default: return "";
  }
}

}  // namespace lumo
