package vxserverpage.runtime.script;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.util.List;
import org.junit.jupiter.api.Test;

/** A built page is read in the encoding vxsp wrote it in, as a browser would read the same bytes. */
class PageEncodingTest {
    @Test
    void pagesAreReadInTheEncodingTheirBytesOrMetaTagSay() {
        record Case(String why, byte[] bytes, String text, String charset) {
        }
        String czech = "<p>Žluťoučký kůň</p>";
        String meta2 = "<meta charset=\"iso-8859-2\">" + czech;
        String meta1 = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\"><p>\u20ac caf\u00e9</p>";
        List<Case> cases = List.of(
                new Case("UTF-16LE byte order mark", concat(new byte[] {(byte) 0xFF, (byte) 0xFE},
                        czech.getBytes(StandardCharsets.UTF_16LE)), czech, "UTF-16LE"),
                new Case("UTF-8 byte order mark", concat(new byte[] {(byte) 0xEF, (byte) 0xBB, (byte) 0xBF},
                        czech.getBytes(StandardCharsets.UTF_8)), czech, "UTF-8"),
                new Case("a META charset", meta2.getBytes(Charset.forName("ISO-8859-2")), meta2, "ISO-8859-2"),
                new Case("iso-8859-1 means windows-1252 to a browser", meta1.getBytes(Charset.forName("windows-1252")),
                        meta1, "windows-1252"),
                new Case("undeclared UTF-8", czech.getBytes(StandardCharsets.UTF_8), czech, "UTF-8"),
                new Case("undeclared and not UTF-8", "<p>caf\u00e9</p>".getBytes(Charset.forName("windows-1252")),
                        "<p>caf\u00e9</p>", "windows-1252"));
        for (Case c : cases) {
            PageEncoding.Decoded decoded = PageEncoding.decode(c.bytes());
            assertEquals(c.text(), decoded.text(), c.why());
            assertEquals(Charset.forName(c.charset()), decoded.charset(), c.why());
        }
    }

    private static byte[] concat(byte[] first, byte[] second) {
        byte[] both = new byte[first.length + second.length];
        System.arraycopy(first, 0, both, 0, first.length);
        System.arraycopy(second, 0, both, first.length, second.length);
        return both;
    }
}
