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
 * once the page renders, its text goes to the response 8 KiB at a time.
 */
final class ScriptDocument extends ScriptableObject {
    private static final long serialVersionUID = 1L;
    private static final int BUFFER_SIZE = 8192;

    private final transient Writer out;
    private final transient Map<String, ScriptMethod> methods;
    /** What waits for the page to render; null once it renders. */
    private transient StringBuilder waiting = new StringBuilder();
    /** The page's text on its way to the response, written out whole buffers at a time (as a JSP page's writer does). */
    private final transient char[] buffer = new char[BUFFER_SIZE];
    private transient int buffered;
    private final transient Writer pageWriter = new Writer() {
        @Override
        public void write(char[] text, int offset, int length) throws IOException {
            if (waiting != null) {
                waiting.append(text, offset, length);
                return;
            }
            while (length > 0) {
                if (buffered == buffer.length) flushBuffer();
                int part = Math.min(length, buffer.length - buffered);
                System.arraycopy(text, offset, buffer, buffered, part);
                buffered += part;
                offset += part;
                length -= part;
            }
        }

        @Override
        public void write(String text) throws IOException {
            if (waiting != null) {
                waiting.append(text);
                return;
            }
            int offset = 0;
            int length = text.length();
            while (length > 0) {
                if (buffered == buffer.length) flushBuffer();
                int part = Math.min(length, buffer.length - buffered);
                text.getChars(offset, offset + part, buffer, buffered);
                buffered += part;
                offset += part;
                length -= part;
            }
        }

        @Override
        public void flush() throws IOException {
            flushBuffer();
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

    /** The event model renders the page: what waited is written, and from now on everything goes out. */
    void startRendering() throws IOException {
        if (waiting == null) return;
        String waited = waiting.toString();
        waiting = null;
        pageWriter.write(waited);
    }

    /** The end of the page's program: what is buffered goes out. */
    void finish() throws IOException {
        flushBuffer();
    }

    private void flushBuffer() throws IOException {
        if (buffered == 0) return;
        out.write(buffer, 0, buffered);
        buffered = 0;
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
