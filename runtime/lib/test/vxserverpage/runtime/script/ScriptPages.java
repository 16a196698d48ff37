package vxserverpage.runtime.script;

import java.io.StringWriter;
import java.nio.charset.StandardCharsets;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import vxserverpage.runtime.ClassComponentResolver;
import vxserverpage.runtime.ElExpressionEvaluator;
import vxserverpage.runtime.FakeExchange;
import vxserverpage.runtime.PageStateSigner;
import vxserverpage.runtime.RuntimeSettings;
import vxserverpage.runtime.ServerEventModel;

/** Compiling and running server JavaScript pages in the tests, without a servlet container. */
final class ScriptPages {
    static final RuntimeSettings SETTINGS = new RuntimeSettings(
            new PageStateSigner("a test key of thirty-two bytes or more".getBytes(StandardCharsets.UTF_8)),
            new ClassComponentResolver(), new ElExpressionEvaluator());
    /** The test components are the site's own classes. */
    static final ScriptEnvironment ENVIRONMENT =
            new ScriptEnvironment(new PageClassShutter(name -> name.startsWith("testcomponents.")));
    private static final Pattern STATE = Pattern.compile("state: \"([^\"]*)\"");

    /** How one request was answered. */
    record Answer(CompiledScriptPage.Outcome outcome, String html, FakeExchange exchange) {
        /** The signed page state of the rendered page, as the browser reads the script's string. */
        String state() {
            Matcher state = STATE.matcher(html);
            if (!state.find()) throw new AssertionError("the page carries no state:\n" + html);
            return state.group(1).replace("\\-", "-");
        }
    }

    private ScriptPages() {
    }

    static CompiledScriptPage compile(String name, String page) throws PageTemplateException {
        return CompiledScriptPage.compile(ENVIRONMENT, name, page, StandardCharsets.UTF_8);
    }

    static Answer run(CompiledScriptPage page, FakeExchange exchange) {
        return run(page, exchange, SETTINGS);
    }

    static Answer run(CompiledScriptPage page, FakeExchange exchange, RuntimeSettings settings) {
        StringWriter out = new StringWriter();
        CompiledScriptPage.Outcome outcome = page.run(exchange, out, settings, null);
        return new Answer(outcome, out.toString(), exchange);
    }

    /** A post-back of the state with the parameters (name, value, name, value ...). */
    static FakeExchange postBack(FakeExchange.Session session, String state, String... parameters) {
        FakeExchange exchange = new FakeExchange(session).with(ServerEventModel.STATE_PARAMETER, state);
        for (int i = 0; i < parameters.length; i += 2) exchange.with(parameters[i], parameters[i + 1]);
        return exchange;
    }
}
