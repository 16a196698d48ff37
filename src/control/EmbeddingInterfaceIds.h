/*
 * Compile-time interface identifiers, each parsed from its registry-form text by GUID::parse in a
 * constant expression, so the control's safety checks compare ready-made values and parse nothing
 * at run time. The control's safe list takes every one of these except IID_IPersist, which its
 * safety members test first and on its own, with narrower options.
 */
#pragma once
// Identifiers of the platform's standard embedding interfaces. The control
// implements none of them; it only answers safety options for them through
// IObjectSafety, because hosts ask about these before they script or load it.
#include "platform/Guid.h"

namespace vx::embedding {

// Deliberately outside the control's safe list: asked for its safety options, the control reports
// two supported bits and none enabled, and it refuses to enable any.
inline constexpr IID IID_IPersist = GUID::parse("{0000010C-0000-0000-C000-000000000046}");
// Defining a constant here declares nothing safe by itself; an interface counts as safe only once
// the control's kSafeInterfaces lists it too.
inline constexpr IID IID_IPersistStorage = GUID::parse("{0000010A-0000-0000-C000-000000000046}");
inline constexpr IID IID_IPersistMemory = GUID::parse("{BD1AE5E0-A6AE-11CE-BD37-504200C10000}");
inline constexpr IID IID_IPersistStreamInit = GUID::parse("{7FD52380-4E07-101B-AE2D-08002B2EC713}");
inline constexpr IID IID_IPersistPropertyBag = GUID::parse("{37D84F60-42CB-11CE-8135-00AA004BB851}");
inline constexpr IID IID_IOleObject = GUID::parse("{00000112-0000-0000-C000-000000000046}");
inline constexpr IID IID_IViewObjectEx = GUID::parse("{3AF24292-0C96-11CE-A0CF-00AA00600AB8}");
inline constexpr IID IID_IDataObject = GUID::parse("{0000010E-0000-0000-C000-000000000046}");
inline constexpr IID IID_IOleInPlaceObjectWindowless = GUID::parse("{1C2056CC-5EF4-101B-8BC8-00AA003E3B29}");
inline constexpr IID IID_IOleInPlaceActiveObject = GUID::parse("{00000117-0000-0000-C000-000000000046}");
inline constexpr IID IID_IOleCache = GUID::parse("{0000011E-0000-0000-C000-000000000046}");
inline constexpr IID IID_IOleControl = GUID::parse("{B196B288-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IProvideClassInfo2 = GUID::parse("{A6BC3AC0-DBAA-11CE-9DE3-00AA004BB851}");
inline constexpr IID IID_ISpecifyPropertyPages = GUID::parse("{B196B28B-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IPropertyNotifySink = GUID::parse("{9BFBBC02-EFF1-101A-84ED-00AA00341D07}");
inline constexpr IID IID_IQuickActivate = GUID::parse("{CF51ED10-62FE-11CF-BF86-00A0C9034836}");
inline constexpr IID IID_IPointerInactive = GUID::parse("{55980BA0-35AA-11CF-B671-00AA004CD6D8}");

}  // namespace vx::embedding
