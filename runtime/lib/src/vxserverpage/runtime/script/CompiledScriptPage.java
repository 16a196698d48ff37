package vxserverpage.runtime.script;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.io.Writer;
import java.nio.charset.Charset;
import org.mozilla.javascript.Context;
import org.mozilla.javascript.EcmaError;
import org.mozilla.javascript.EvaluatorException;
import org.mozilla.javascript.JavaScriptException;
import org.mozilla.javascript.NativeObject;
import org.mozilla.javascript.RhinoException;
import org.mozilla.javascript.Script;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;
import org.mozilla.javascript.WrappedException;
import vxserverpage.runtime.AuthorCodeException;
import vxserverpage.runtime.EventHandlerLines;
import vxserverpage.runtime.PageExchange;
import vxserverpage.runtime.RuntimeSettings;

/**
 * A server JavaScript page made into its program once, and run for each request: a scope of
 * its own on the environment's shared one, the page object {@code vxPage}, its document, session
 * and server objects, and the program. Errors of its scripts are reported with the line of the page
 * and the event handler it belongs to.
 */
final class CompiledScriptPage {
    /** How a request of the page ended, when no error did. */
    enum Outcome {
        /** The page was written. */
        RENDERED,
        /** The event model answered the request otherwise (a redirect, the error page, a refused state). */
        ANSWERED
    }

    private final ScriptEnvironment environment;
    private final TranslatedPage translated;
    private final Charset charset;
    private final Script script;

    private CompiledScriptPage(ScriptEnvironment environment, TranslatedPage translated, Charset charset, Script script) {
        this.environment = environment;
        this.translated = translated;
        this.charset = charset;
        this.script = script;
    }

    /**
     * @param pageName the name the page goes by in messages and in its page state
     * @throws PageTemplateException when a directive or a script of the page is wrong
     */
    static CompiledScriptPage compile(ScriptEnvironment environment, String pageName, String page, Charset charset)
            throws PageTemplateException {
        TranslatedPage translated = PageTemplateTranslator.translate(pageName, page);
        try {
            Script script = environment.call(cx -> environment.compile(cx, translated.program(), pageName));
            return new CompiledScriptPage(environment, translated, charset, script);
        } catch (EvaluatorException e) {
            int line = translated.pageLine(e.lineNumber());
            EventHandlerLines.Place place = translated.handlerAt(line);
            throw new PageTemplateException(pageName, line, 0, place != null ? place.handler() : null,
                    place != null ? place.line() : 0, "syntax error: " + e.details());
        }
    }

    String pageName() {
        return translated.pageName();
    }

    Charset charset() {
        return charset;
    }

    Script script() {
        return script;
    }

    String text(int index) {
        return translated.texts().get(index);
    }

    /**
     * Runs the page for one request.
     *
     * @param out where the page is written (the response's writer)
     * @param server the application's values for {@code vxServer}, or null
     * @throws AuthorCodeException when a script of the page fails outside the event model's steps
     *     (an IF or EVALUATE expression, say)
     */
    Outcome run(PageExchange exchange, Writer out, RuntimeSettings settings, Object server) {
        return environment.call(cx -> {
            Scriptable scope = environment.newRequestScope(cx);
            ScriptDocument document = environment.document(out);
            ScriptServerPage page = new ScriptServerPage(environment, this, scope, document, exchange,
                    new RuntimeSettings(settings.stateSigner(), settings.componentResolver(),
                            new ScriptExpressionEvaluator(environment), settings.dataSources()));
            NativeObject pageDocument = new NativeObject();
            ScriptableObject.putProperty(pageDocument, "name", pageName());
            ScriptableObject.putProperty(scope, "document", pageDocument);
            ScriptableObject.putProperty(scope, "vxDocument", document);
            ScriptableObject.putProperty(scope, "vxSession", environment.session(exchange.session()));
            ScriptableObject.putProperty(scope, "vxServer", server == null ? null
                    : cx.getWrapFactory().wrap(cx, scope, server, server.getClass()));
            try {
                page.runProgram(cx);
                document.finish();
                return Outcome.RENDERED;
            } catch (IOException e) {
                throw new UncheckedIOException(e);
            } catch (ScriptServerPage.PageAnswered e) {
                return Outcome.ANSWERED;
            } catch (WrappedException e) {
                if (e.getWrappedException() instanceof ScriptServerPage.PageAnswered) return Outcome.ANSWERED;
                throw authorError(e);
            } catch (RhinoException e) {
                throw authorError(e);
            }
        });
    }

    /**
     * A script's error as the event model reports it: what went wrong in JavaScript's words, the
     * event handler the failing line belongs to and the line in its script (or the page's line).
     */
    RuntimeException authorError(RhinoException e) {
        if (e instanceof WrappedException wrapped && wrapped.getWrappedException() instanceof RuntimeException inner
                && (inner instanceof AuthorCodeException || inner instanceof ScriptServerPage.PageAnswered)) {
            return inner;
        }
        String kind;
        String message;
        if (e instanceof EcmaError error) {
            kind = error.getName();
            message = error.getErrorMessage();
        } else if (e instanceof WrappedException wrapped) {
            kind = wrapped.getWrappedException().getClass().getName();
            message = String.valueOf(wrapped.getWrappedException().getMessage());
        } else if (e instanceof JavaScriptException thrown) {
            Object value = thrown.getValue();
            kind = value instanceof Scriptable error && ScriptableObject.getProperty(error, "name") instanceof CharSequence name
                    ? name.toString() : "exception";
            message = value instanceof Scriptable error && ScriptableObject.getProperty(error, "message") instanceof CharSequence text
                    ? text.toString() : Context.toString(value);
        } else {
            kind = "SyntaxError";
            message = e.details();
        }
        if (e.lineNumber() <= 0) return new AuthorCodeException(kind, message, pageName(), 0, e);
        int line = translated.pageLine(e.lineNumber());
        EventHandlerLines.Place place = translated.handlerAt(line);
        return place != null
                ? new AuthorCodeException(kind, message, place.handler(), place.line(), e)
                : new AuthorCodeException(kind, message, pageName(), line, e);
    }
}
