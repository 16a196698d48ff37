package vxserverpage.runtime.script;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.io.Writer;
import java.util.Map;
import org.mozilla.javascript.ScriptRuntime;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;
import org.mozilla.javascript.Undefined;

/**
 * The page being written ({@code vxDocument} to scripts: {@code Write(text)}, {@code WriteLn(text)},
 * which write their text as it is, HTML that the author means). What is written before the
 * event model has decided to render the page (the client functions that a page's scripts write at
 * their start, say) waits here, so that a redirect or an error page answers the request alone;
 * once the page renders, everything goes straight to the response.
 */
final class ScriptDocument extends ScriptableObject {
    private static final long serialVersionUID = 1L;

    private final transient Writer out;
    private final transient Map<String, ScriptMethod> methods;
    private transient StringBuilder waiting = new StringBuilder();
    private final transient Writer pageWriter = new Writer() {
        @Override
        public void write(char[] text, int offset, int length) throws IOException {
            if (waiting != null) {
                waiting.append(text, offset, length);
            } else {
                out.write(text, offset, length);
            }
        }

        @Override
        public void write(String text) throws IOException {
            if (waiting != null) {
                waiting.append(text);
            } else {
                out.write(text);
            }
        }

        @Override
        public void flush() throws IOException {
            out.flush();
        }

        @Override
        public void close() {
        }
    };

    ScriptDocument(Scriptable sharedScope, Writer out, Map<String, ScriptMethod> methods) {
        this.out = out;
        this.methods = methods;
        setPrototype(ScriptableObject.getObjectPrototype(sharedScope));
    }

    @Override
    public String getClassName() {
        return "VXDocument";
    }

    @Override
    public boolean has(String name, Scriptable start) {
        return methods.containsKey(name) || super.has(name, start);
    }

    @Override
    public Object get(String name, Scriptable start) {
        ScriptMethod method = methods.get(name);
        return method != null ? method : super.get(name, start);
    }

    /** Where the page's text goes: waiting until the page renders, then the response. */
    Writer writer() {
        return pageWriter;
    }

    void write(String text) {
        try {
            pageWriter.write(text);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** The event model renders the page: what waited is written, and from now on everything goes out at once. */
    void startRendering() throws IOException {
        if (waiting == null) return;
        out.write(waiting.toString());
        waiting = null;
    }

    static Map<String, ScriptMethod> methods(Scriptable sharedScope) {
        return Map.of(
                "Write", new ScriptMethod(sharedScope, "Write", (cx, scope, self, args) -> {
                    of(self).write(ScriptMethod.text(args, 0));
                    return Undefined.instance;
                }),
                "WriteLn", new ScriptMethod(sharedScope, "WriteLn", (cx, scope, self, args) -> {
                    of(self).write(ScriptMethod.text(args, 0) + "\r\n");
                    return Undefined.instance;
                }));
    }

    private static ScriptDocument of(Scriptable self) {
        if (self instanceof ScriptDocument document) return document;
        throw ScriptRuntime.typeError("a method of vxDocument was called on something else");
    }
}
