package vxserverpage.runtime.script;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import vxserverpage.runtime.FakeExchange;

/** What Java a page's scripts reach: what pages are written with, and nothing that runs or stops programs. */
class PageClassShutterTest {
    private static ScriptPages.Answer runFirstTime(String code) throws Exception {
        String page = "<!--SERVERSCRIPT\r\nvar vxPage; var result = 'not run';\r\n"
                + "function vxPage___CreateObjectModel() {}\r\nfunction vxPage___InitializeVariables() {}\r\n"
                + "function vxPage___SaveVariables() {}\r\n"
                + "function vxPage_FirstTime() { // {{ EVENT(\"window\",\"FirstTime\")\r\n" + code + "\r\n} // }}\r\n"
                + "vxPage = vxGetServerPage(document.name);\r\nvxPage.RunServerEventModel();\r\n-->"
                + "<p><!--EVALUATE EXPR=\"result\" --></p>";
        return ScriptPages.run(ScriptPages.compile("java.zhtml", page), new FakeExchange(new FakeExchange.Session()));
    }

    @Test
    void pagesUseTextsNumbersDatesCollectionsAndTheirComponents() throws Exception {
        String[][] rows = {
            {"result = new java.lang.String('abc').length();", "3"},
            {"result = new java.util.Date(0).getTime();", "0"},
            {"var list = new java.util.ArrayList(); list.add('x'); result = list.get(0) + list.size();", "x1"},
            {"result = new java.math.BigDecimal('19.90').add(java.math.BigDecimal.ONE);", "20.90"},
            {"result = java.time.LocalDate.of(2024, 2, 29).plusDays(1);", "2024-03-01"},
            {"result = new Packages.testcomponents.AccountImpl().getOwner().length();", "0"},
        };
        for (String[] row : rows) {
            ScriptPages.Answer answer = runFirstTime(row[0]);
            assertEquals("<p>" + row[1] + "</p>", answer.html(), row[0] + ": " + answer.exchange().log);
        }
    }

    @Test
    void pagesCannotStopTheServerRunProgramsOrReachBeyondThePage() throws Exception {
        String[] forbidden = {
            "java.lang.System.exit(3);",
            "result = java.lang.Runtime.getRuntime().exec('true');",
            "result = java.lang.System.getProperty('user.home');",
            "result = java.lang.Runtime.getRuntime();",
            "result = new java.lang.ProcessBuilder('true');",
            "result = new java.lang.String('x').getClass().forName('java.lang.Runtime');",
            "result = new java.util.Date().getClass().getClassLoader();",
            "result = new java.io.File('/etc/passwd').exists();",
            "result = java.lang.Thread.currentThread();",
            "result = org.mozilla.javascript.Context.getCurrentContext();",
            "result = new JavaAdapter(java.lang.Runnable, {run: function () {}});",
            "result = Packages.vxserverpage.runtime.RuntimeSettings.of(null);",
        };
        for (String code : forbidden) {
            ScriptPages.Answer answer = runFirstTime(code);
            assertEquals(500, answer.exchange().status, code + " ran: " + answer.html());
            assertTrue(answer.exchange().sentPage.contains("page FirstTime, line 1"), code + ": " + answer.exchange().sentPage);
        }
    }
}
