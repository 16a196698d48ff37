package vxserverpage.runtime;

import java.net.URLDecoder;
import java.nio.charset.StandardCharsets;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The state of a page that the browser carries from the page to its post-back (signed by
 * {@link PageStateSigner}): the page's name, its parameters, the page-lifetime variables the
 * browser may see, and each control's value, visibility and enabled state. Nothing the
 * browser may not see goes into it. Its text is a URL-encoded query of entries.
 */
public final class PageState {
    private static final String PAGE = "page";
    private static final String PARAMETER = "p.";
    private static final String VARIABLE = "v.";
    private static final String CONTROL_VALUE = "c.";
    private static final String CONTROL_FLAGS = "f.";

    private final Map<String, String> entries = new LinkedHashMap<>();

    public PageState(String pageName) {
        entries.put(PAGE, pageName == null ? "" : pageName);
    }

    private PageState() {
    }

    public String pageName() {
        return entries.getOrDefault(PAGE, "");
    }

    public void putParameter(String name, String value) {
        entries.put(PARAMETER + name, value);
    }

    /** The parameter's value, or null when the state has none. */
    public String parameter(String name) {
        return entries.get(PARAMETER + name);
    }

    public void putVariable(String name, String valueText) {
        entries.put(VARIABLE + name, valueText);
    }

    /** The variable's value as text, or null when the state has none. */
    public String variable(String name) {
        return entries.get(VARIABLE + name);
    }

    /** A control's value as text (null: its value does not travel) and its flags. */
    public void putControl(String name, String valueText, boolean visible, boolean enabled) {
        if (valueText != null) entries.put(CONTROL_VALUE + name, valueText);
        entries.put(CONTROL_FLAGS + name, (visible ? "v" : "") + (enabled ? "e" : ""));
    }

    /** The control's value as text, or null when the state has none. */
    public String controlValue(String name) {
        return entries.get(CONTROL_VALUE + name);
    }

    /** Whether the control was visible; true when the state does not say. */
    public boolean controlVisible(String name) {
        String flags = entries.get(CONTROL_FLAGS + name);
        return flags == null || flags.contains("v");
    }

    /** Whether the control was enabled; true when the state does not say. */
    public boolean controlEnabled(String name) {
        String flags = entries.get(CONTROL_FLAGS + name);
        return flags == null || flags.contains("e");
    }

    public String encode() {
        StringBuilder out = new StringBuilder();
        for (Map.Entry<String, String> entry : entries.entrySet()) {
            if (out.length() > 0) out.append('&');
            out.append(Escaping.forUrlQuery(entry.getKey())).append('=').append(Escaping.forUrlQuery(entry.getValue()));
        }
        return out.toString();
    }

    /**
     * The state of a text that {@link #encode()} made.
     *
     * @throws PageStateException when the text is not one
     */
    public static PageState decode(String text) throws PageStateException {
        PageState state = new PageState();
        try {
            for (String entry : text.split("&")) {
                if (entry.isEmpty()) continue;
                int equals = entry.indexOf('=');
                if (equals < 0) throw new PageStateException("an entry of the page state has no value");
                state.entries.put(URLDecoder.decode(entry.substring(0, equals), StandardCharsets.UTF_8),
                        URLDecoder.decode(entry.substring(equals + 1), StandardCharsets.UTF_8));
            }
        } catch (IllegalArgumentException e) {
            throw new PageStateException("the page state is not URL-encoded");
        }
        if (!state.entries.containsKey(PAGE)) throw new PageStateException("the page state names no page");
        return state;
    }
}
