package vxserverpage.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.function.UnaryOperator;
import org.junit.jupiter.api.Test;

class EscapingTest {
    private record Row(String input, String htmlText, String htmlAttribute, String javaScript, String urlQuery) {
    }

    @Test
    void eachContextEscapesWhatCouldEndIt() {
        Row[] rows = {
            // Markup that would end a TEXTAREA and start a script.
            new Row("</textarea><script>", "&lt;/textarea&gt;&lt;script&gt;", "&lt;/textarea>&lt;script>",
                    "<\\/textarea><script>", "%3C%2Ftextarea%3E%3Cscript%3E"),
            // Quotes that would end an attribute or a string.
            new Row("\"><x y='z'", "\"&gt;&lt;x y='z'", "&#34;>&lt;x y=&#39;z&#39;", "\\x22><x y=\\x27z\\x27",
                    "%22%3E%3Cx%20y%3D%27z%27"),
            // Ampersands, backslashes and line ends.
            new Row("a&b\\c\r\nd", "a&amp;b\\c\r\nd", "a&amp;b\\c\r\nd", "a\\x26b\\\\c\\r\\nd", "a%26b%5Cc%0D%0Ad"),
            // Text outside ASCII stays itself where it can.
            new Row("Grüße €", "Grüße €", "Grüße €", "Grüße €", "Gr%C3%BC%C3%9Fe%20%E2%82%AC"),
            new Row(null, "", "", "", ""),
        };
        for (Row row : rows) {
            check(row.input(), row.htmlText(), Escaping::forHtmlText);
            check(row.input(), row.htmlAttribute(), Escaping::forHtmlAttribute);
            check(row.input(), row.javaScript(), Escaping::forJavaScriptString);
            check(row.input(), row.urlQuery(), Escaping::forUrlQuery);
        }
    }

    private static void check(String input, String expected, UnaryOperator<String> escape) {
        assertEquals(expected, escape.apply(input), () -> "escaping " + input);
    }
}
