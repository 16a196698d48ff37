/*
 * Maps the stored alternative to its platform type tag and hands out new references to stored
 * interface pointers; a by-reference variant reports its target's type.
 */
#include "platform/Variant.h"

#include "platform/Dispatch.h"

namespace vx {

VarType Variant::type() const noexcept {
  struct Visitor {
    VarType operator()(std::monostate) const { return VarType::Empty; }
    VarType operator()(std::int16_t) const { return VarType::I2; }
    VarType operator()(std::int32_t) const { return VarType::I4; }
    VarType operator()(bool) const { return VarType::Bool; }
    VarType operator()(const BStr&) const { return VarType::BStr; }
    VarType operator()(const DispatchRef&) const { return VarType::Dispatch; }
    VarType operator()(const UnknownRef&) const { return VarType::Unknown; }
    // The target pointer is dereferenced, so the variant it points at must still live while this
    // one is asked.
    VarType operator()(Variant* target) const { return target->type(); }
  };
  return std::visit(Visitor{}, value_);
}

ComPtr<IDispatch> Variant::dispatch() const {
  // Only an IDispatch pointer is ever stored as a DispatchRef, so the downcast is exact.
  return ComPtr<IDispatch>(static_cast<IDispatch*>(std::get<DispatchRef>(value_).p.get()));
}

ComPtr<IUnknown> Variant::unknown() const {
  // A Dispatch variant answers here too, since its pointer is kept as IUnknown; any other
  // alternative makes std::get throw std::bad_variant_access.
  if (const auto* d = std::get_if<DispatchRef>(&value_)) return d->p;
  return std::get<UnknownRef>(value_).p;
}

}  // namespace vx
