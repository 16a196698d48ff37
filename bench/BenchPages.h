#pragma once
// The pages the benchmarks and bench/whole-process.sh measure on, made the
// same way every time.
#include <cstdint>
#include <string>

namespace vx::bench {

// A deterministic stream of small numbers, so the page is the same every run.
class Dice {
 public:
  std::uint32_t roll(std::uint32_t sides) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 33) % sides;
  }

 private:
  std::uint64_t state_ = 42;
};

inline const char* const kWords[] = {"order",  "customer", "total", "the",     "and",      "of",     "shipping",
                                     "price",  "quantity", "name",  "address", "please",   "select", "submit",
                                     "record", "account",  "date",  "invoice", "delivery", "notes"};

inline std::string words(Dice& dice, std::uint32_t count) {
  std::string text;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += kWords[dice.roll(20)];
  }
  return text;
}

// One page as an old editor would have saved it: upper- and lower-case tags,
// every quoting form, implied end tags, scripts, comments and server blocks.
inline void appendPage(std::string& out, Dice& dice, int pageNumber) {
  const std::string n = std::to_string(pageNumber);
  out += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<HTML>\r\n<HEAD>\r\n";
  out += "<TITLE>Order entry " + n + "</TITLE>\r\n";
  out += "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">\r\n";
  out +=
      "<SCRIPT LANGUAGE=\"JavaScript\">\r\nfunction check" + n +
      "(f) {\r\n  if (f.total.value < 0 && f.name.value == \"\") { alert('Please fill in </form>'); return false; }\r\n"
      "  return true;\r\n}\r\n</SCRIPT>\r\n";
  out += "<style type=text/css>\r\nTD.label { font-weight: bold } P > B { color: #336699 }\r\n</style>\r\n";
  out += "</HEAD>\r\n<BODY BGCOLOR=#FFFFFF TEXT=\"#000000\" onLoad='init()' LANGUAGE=JavaScript>\r\n";
  out += "<%@ page import=\"java.util.*\" %>\r\n";
  const std::uint32_t sections = 6 + dice.roll(6);
  for (std::uint32_t s = 0; s < sections; ++s) {
    out += "<!-- section " + std::to_string(s) + ": " + words(dice, 4) + " -->\r\n";
    out += "<H2>" + words(dice, 3) + "</H2>\r\n";
    out += "<P>" + words(dice, 12 + dice.roll(20)) + ", <B>" + words(dice, 2) +
           "</B> &amp; <A HREF='order.jsp?id=" + std::to_string(dice.roll(1000)) + "&amp;page=" + n + "'>" +
           words(dice, 2) + "</A>.\r\n";
    out += "<p>" + words(dice, 8 + dice.roll(10)) + " <i>" + words(dice, 3) + "</i>\r\n";
    out += "<FORM NAME=f" + std::to_string(s) + " ACTION=\"submit.jsp\" METHOD=post onSubmit=\"return check" + n +
           "(this)\">\r\n<TABLE BORDER=0 CELLPADDING=2 CELLSPACING=0 WIDTH=\"100%\">\r\n";
    const std::uint32_t rows = 3 + dice.roll(6);
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::string field = "field" + std::to_string(s) + "_" + std::to_string(r);
      out += "<TR><TD CLASS=label>" + words(dice, 2) + ":<TD>";
      switch (dice.roll(4)) {
        case 0:
          out += "<INPUT TYPE=text NAME=" + field + " VALUE=\"<%= vxPage." + field +
                 ".getValueAsString() %>\" SIZE=30 MAXLENGTH=60 VXSERVERSCRIPTABLE>";
          break;
        case 1:
          out += "<SELECT NAME=\"" + field + "\">\r\n<OPTION VALUE=1>" + words(dice, 1) +
                 "\r\n<OPTION VALUE=2 SELECTED>" + words(dice, 1) + "\r\n<OPTION VALUE='3'>" + words(dice, 2) +
                 "\r\n</SELECT>";
          break;
        case 2: out += "<input type='checkbox' name='" + field + "' checked> " + words(dice, 2); break;
        default: out += "<TEXTAREA NAME=" + field + " ROWS=3 COLS=40>" + words(dice, 6) + "</TEXTAREA>"; break;
      }
      out += "\r\n";
    }
    out += "<TR><TD COLSPAN=2 ALIGN=right><INPUT TYPE=submit NAME=go VALUE=\"Send\"></TABLE>\r\n</FORM>\r\n";
    out += "<UL>\r\n";
    const std::uint32_t items = 2 + dice.roll(5);
    for (std::uint32_t i = 0; i < items; ++i) out += "\t<LI>" + words(dice, 5) + "\r\n";
    out += "</UL>\r\n<% if (vxPage.total.visible) { %><BR><% } %>\r\n<HR NOSHADE SIZE=1>\r\n";
  }
  out += "</BODY>\r\n</HTML>\r\n";
}

// About `bytes` bytes of pages as an old editor would have saved them, one
// after another.
inline std::string legacyMarkupPages(std::size_t bytes) {
  std::string out;
  Dice dice;
  for (int i = 0; out.size() < bytes; ++i) appendPage(out, dice, i);
  return out;
}

// One server-scriptable control of a kind that depends on `i`, cycling through
// every kind with the attributes that make it write most: text fields with a
// binding and event handlers, hidden and password fields, check boxes, radio
// buttons in groups of two, images, file fields, submit buttons with a client
// script and a server action, BUTTON tags, text areas, lists, links with
// arguments, and static texts and Tabula objects with events.
inline void appendControl(std::string& html, std::int64_t i) {
  const std::string n = std::to_string(i);
  switch (i % 14) {
    case 0:
      html += "<input type=text name=t" + n + " value='v" + n +
              "' VXBINDCOMPONENT='<Page Variable>' VXBINDATTRIBUTE=total Validate='return sNewValue.length() > 0;'"
              " ItemChanged='changed = true;' VXSERVERSCRIPTABLE>\n";
      break;
    case 1: html += "<input type=hidden name=h" + n + " value='" + n + "' VXSERVERSCRIPTABLE>\n"; break;
    case 2:
      html += "<input type=password name=p" + n + " VXBINDCOMPONENT=acct VXBINDATTRIBUTE=Pin VXSERVERSCRIPTABLE>\n";
      break;
    case 3: html += "<input type=checkbox name=c" + n + " checked VXSERVERSCRIPTABLE>\n"; break;
    case 4:
    case 5:
      html += "<input type=radio name=r" + std::to_string(i / 2) + " value=" + n + " VXSERVERSCRIPTABLE>\n";
      break;
    case 6: html += "<input type=image name=i" + n + " src='img/" + n + ".gif' VXSERVERSCRIPTABLE>\n"; break;
    case 7: html += "<input type=file name=f" + n + " VXSERVERSCRIPTABLE>\n"; break;
    case 8:
      html += "<input type=submit name=b" + n + " value=Go onclick=\"if (!confirm('Sure?'))\r\n  return false;\"" +
              " ServerAction='saved = true;' VXSERVERSCRIPTABLE>\n";
      break;
    case 9: html += "<button name=u" + n + " VXSERVERSCRIPTABLE>Help</button>\n"; break;
    case 10: html += "<textarea name=a" + n + " VXSERVERSCRIPTABLE>text \"" + n + "\"\nmore</textarea>\n"; break;
    case 11:
      html += "<select name=s" + n +
              " ItemChanged='refresh();' VXSERVERSCRIPTABLE><option value=1>one<option value=2 selected>two</select>\n";
      break;
    case 12:
      html += "<a href='next.jsp?i=" + n + "' name=l" + n + " VXLINKARGS=\"('id''C''" + n +
              "')('user''S''uid')('qty''T''t0')\" VXSERVERSCRIPTABLE>next</a>\n";
      break;
    default:  // 13: a static text object or a Tabula object, by turns
      if (i % 28 == 13) {
        html += "<object classid='clsid:A5A5B607-0000-4F8F-8F8F-EE26883CAA52' name=x" + n + " VXTEXT='" + n +
                "' ServerAction='clicked();' VXSERVERSCRIPTABLE></object>\n";
      } else {
        html += "<object classid='clsid:A5A59498-0000-4F8E-AD9F-5CABEF2002A3' name=g" + n +
                " Create='return new VXWebTabulaClass(name);' AfterRetrieve='rows = numRows;'"
                " VXSERVERSCRIPTABLE></object>\n";
      }
      break;
  }
}

inline std::string pageWithControls(std::int64_t count) {
  std::string html = "<html><head><title>Controls</title></head>\n<body FirstTime='return true;'>\n<form>\n";
  for (std::int64_t i = 0; i < count; ++i) appendControl(html, i);
  html += "</form>\n</body></html>\n";
  return html;
}

// About `megabytes` MB of ordinary markup in one BODY, with a server-scriptable
// control in every 50th paragraph.
inline std::string largePageWithControls(std::int64_t megabytes) {
  const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
  std::string html = "<!DOCTYPE html>\n<html><head><title>Large</title></head>\n<body onload='init()'>\n";
  for (std::int64_t i = 0; html.size() < target; ++i) {
    const std::string n = std::to_string(i);
    html += "<div class=row id=r" + n + "><h3>Item " + n + "</h3><p>Order details for customer <b>" + n +
            "</b>: quantity, price &amp; shipping address as entered, <a href='item.jsp?id=" + n +
            "'>more</a>.</p><!-- row " + n + " --></div>\n";
    if (i % 50 == 0) appendControl(html, i);
  }
  html += "</body></html>\n";
  return html;
}

// About `megabytes` MB of a form full of controls: every row of a table holds
// a label and one server-scriptable control, the kinds in turn as
// appendControl cycles through them.
inline std::string pageFullOfControls(std::int64_t megabytes) {
  const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
  std::string html =
      "<!DOCTYPE html>\n<html><head><title>Order</title></head>\n<body FirstTime='return true;'>\n"
      "<form method=post><table>\n";
  for (std::int64_t i = 0; html.size() < target; ++i) {
    html += "<tr><td class=label>Field " + std::to_string(i) + "</td><td>";
    appendControl(html, i);
    html += "</td></tr>\n";
  }
  html += "</table></form>\n</body></html>\n";
  return html;
}

}  // namespace vx::bench
