package vxserverpage.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import org.junit.jupiter.api.Test;

/** What the rewritten tags print of each control, and what a link's HREF evaluates. */
class ControlsTest {
    /** A page of the objects given, run for one first request so that the objects can reach it. */
    private static final class Page implements IPageHost, PageCode, PageEvents {
        ServerEventModel model;
        final FakeExchange exchange = new FakeExchange(new FakeExchange.Session());
        List<VXPageParameterClass> parameters = List.of();
        List<VXPageVariableClass> variables = List.of();
        List<VXTarnObjectClass> components = List.of();
        List<VXControlClass> controls = List.of();

        void run() throws Exception {
            model = new ServerEventModel(this, this, exchange, ServerEventModelTest.SETTINGS);
            assertTrue(model.run());
        }

        @Override
        public void ReportError(String location, String cause, String message) {
            model.reportError(location, cause, message);
        }

        @Override
        public ServerEventModel getServerEventModel() {
            return model;
        }

        @Override
        public PageModel createObjectModel() {
            return new PageModel(new PageSettings("page.jsp", "", false, true, true, false), parameters, variables,
                    components, controls);
        }

        @Override
        public void initializeVariables() {
            components.forEach(VXTarnObjectClass::initialize);
        }

        @Override
        public void updateValues() {
        }

        @Override
        public void saveVariables() {
        }
    }

    @Test
    void attributeMethodsPrintOnlyFixedWordsAndValuesPrintEscaped() {
        Page page = new Page();
        VXTextAreaClass notes = new VXTextAreaClass(page, "notes", "</textarea><script>alert(1)</script>");
        assertEquals("&lt;/textarea&gt;&lt;script&gt;alert(1)&lt;/script&gt;", notes.getValueAsHtml());
        VXTextClass text = new VXTextClass(page, "name", "\"><script>");
        assertEquals("&#34;>&lt;script>", text.getValueAsString());
        assertEquals("", text.getDisabledAttribute());
        text.enabled = false;
        assertEquals("DISABLED", text.getDisabledAttribute());
        assertEquals("", new VXPasswordClass(page, "pin", "secret").getValueAsString(), "a password is never sent back");

        VXCheckBoxClass box = new VXCheckBoxClass(page, "box", true);
        assertEquals("CHECKED", box.getCheckedAttribute());
        box.value = false;
        assertEquals("", box.getCheckedAttribute());

        VXRadioGroupClass radios = new VXRadioGroupClass(page, "delivery", "express");
        assertEquals("CHECKED", radios.getCheckedAttribute("express"));
        assertEquals("", radios.getCheckedAttribute("\"><script>"));
        assertEquals("", radios.getCheckedAttribute());
        radios.value = "on";
        assertEquals("CHECKED", radios.getCheckedAttribute(), "a button without VALUE posts \"on\"");

        VXDropDownListClass list = new VXDropDownListClass(page, "size", "M");
        assertEquals("SELECTED", list.getSelectedAttribute("M"));
        assertEquals("", list.getSelectedAttribute("S"));
    }

    @Test
    void aLinkEvaluatesEveryKindOfArgumentIntoItsQuery() throws Exception {
        Page page = new Page();
        page.parameters = List.of(new VXPageParameterClass(page, "customerId", "c 7"));
        page.variables = List.of(
                new VXIntPageVariable(page, "quantity", LIFETIME.PAGE, VXPageVariableClass.CLIENT_RW, 3, ""),
                new VXDoublePageVariable(page, "price", LIFETIME.PAGE, VXPageVariableClass.CLIENT_NONE, 2.5, ""));
        page.components = List.of(new VXTarnObjectClass(page, "ledger", "srv1", "testcomponents/Ledger", LIFETIME.PAGE, "") {
            private Object ledger;

            @Override
            public String evaluateUserId() {
                return "";
            }

            @Override
            public String evaluatePassword() {
                return "";
            }

            @Override
            public void setVarValue(Object newValue) {
                ledger = newValue;
            }

            @Override
            public Object getVarValue() {
                return ledger;
            }
        });
        VXLinkClass link = new VXLinkClass(page, "next", "next.jsp");
        link.addArg("c", VXDynamicValue.DYNAMIC_VALUE_CONSTANT, "a b&c");
        link.addArg("p", VXDynamicValue.DYNAMIC_VALUE_PAGE_PARAM, "customerId");
        link.addArg("v", VXDynamicValue.DYNAMIC_VALUE_PAGE_VAR, "quantity");
        link.addArg("s", VXDynamicValue.DYNAMIC_VALUE_SESSION_VAR, "user");
        link.addArg("t", VXDynamicValue.DYNAMIC_VALUE_CONTROL, "nameBox");
        link.addArg("prop", VXDynamicValue.DYNAMIC_VALUE_CONTROL, "ledger.Total");
        link.addArg("e", VXDynamicValue.DYNAMIC_VALUE_CONTROL, "quantity * price");
        link.addArg("x", VXDynamicValue.DYNAMIC_VALUE_EXPRESSION, "quantity +* 1");
        page.controls = List.of(new VXTextClass(page, "nameBox", "<Ann & \"Bob\">"), link);
        page.exchange.session.set("user", "u-1");
        page.run();

        assertEquals("next.jsp?c=a%20b%26c&amp;p=c%207&amp;v=3&amp;s=u-1&amp;t=%3CAnn%20%26%20%22Bob%22%3E&amp;prop=1234"
                + "&amp;e=7.5&amp;x=", link.GetHREFAttribute());
        List<PageError> errors = page.model.errors();
        assertEquals(1, errors.size(), errors.toString());
        assertEquals("expression quantity +* 1", errors.get(0).location());
        assertEquals("next.jsp?c=a%20b%26c&p=c%207&v=3&s=u-1&t=%3CAnn%20%26%20%22Bob%22%3E&prop=1234&e=7.5&x=",
                link.getHref());
    }
}
