package vxserverpage.runtime;

import java.util.ArrayList;
import java.util.List;

/**
 * The arguments of a redirect or a link: names with values, in order, which travel as the
 * query of the URL, each name and value URL-encoded.
 */
public class VXArgClass {
    private record Argument(String name, String value) {
    }

    private final List<Argument> arguments = new ArrayList<>();

    public VXArgClass() {
    }

    /** Adds an argument; the value is taken as its text (a null value as the empty text). */
    public void addArg(String name, Object value) {
        arguments.add(new Argument(name == null ? "" : name, value == null ? "" : String.valueOf(value)));
    }

    public int size() {
        return arguments.size();
    }

    /**
     * The destination with the arguments added to its query: behind "?" (or "&amp;" when it has a
     * query already), ahead of a fragment.
     */
    public String appendTo(String destination) {
        String url = destination == null ? "" : destination;
        if (arguments.isEmpty()) return url;
        int hash = url.indexOf('#');
        String fragment = hash >= 0 ? url.substring(hash) : "";
        String base = hash >= 0 ? url.substring(0, hash) : url;
        StringBuilder out = new StringBuilder(base);
        if (base.indexOf('?') < 0) {
            out.append('?');
        } else if (!base.endsWith("?") && !base.endsWith("&")) {
            out.append('&');
        }
        for (int i = 0; i < arguments.size(); i++) {
            if (i > 0) out.append('&');
            Argument argument = arguments.get(i);
            out.append(Escaping.forUrlQuery(argument.name())).append('=').append(Escaping.forUrlQuery(argument.value()));
        }
        return out.append(fragment).toString();
    }
}
