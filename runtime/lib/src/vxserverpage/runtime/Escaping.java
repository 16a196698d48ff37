package vxserverpage.runtime;

import org.owasp.encoder.Encode;

/**
 * Escaping of a value for the place in the served page where it is written, one function per
 * context. Every value that the runtime writes into a page goes through one of these, at the
 * point where it is written. The work is done by the OWASP Java Encoder (Debian's
 * libowasp-encoder-java, bundled into the runtime jar).
 */
public final class Escaping {
    private Escaping() {
    }

    /** For text between tags, TEXTAREA content included: {@code & < >} become references. */
    public static String forHtmlText(String value) {
        return Encode.forHtmlContent(nonNull(value));
    }

    /** For the value of a double- or single-quoted attribute: {@code & < " '} become references. */
    public static String forHtmlAttribute(String value) {
        return Encode.forHtmlAttribute(nonNull(value));
    }

    /**
     * For the inside of a JavaScript string literal, in a SCRIPT element or an event attribute:
     * quotes, backslashes, line breaks and the characters that could end the element are escaped.
     */
    public static String forJavaScriptString(String value) {
        return Encode.forJavaScript(nonNull(value));
    }

    /** For a name or a value in a URL's query: everything but the unreserved characters is percent-encoded (UTF-8). */
    public static String forUrlQuery(String value) {
        return Encode.forUriComponent(nonNull(value));
    }

    private static String nonNull(String value) {
        return value == null ? "" : value;
    }
}
