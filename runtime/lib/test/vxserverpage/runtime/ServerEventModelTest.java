package vxserverpage.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;

class ServerEventModelTest {
    static final byte[] KEY = "a test key of thirty-two bytes or more".getBytes(StandardCharsets.UTF_8);
    static final RuntimeSettings SETTINGS =
            new RuntimeSettings(new PageStateSigner(KEY), new ClassComponentResolver(), new ElExpressionEvaluator());
    private static final Pattern STATE = Pattern.compile("state: \"([^\"]*)\"");

    private final FakeExchange.Session session = new FakeExchange.Session();

    /** The signed page state in a rendered page, as the browser reads the script's string ("\\-" is "-"). */
    static String stateOf(String html) {
        Matcher state = STATE.matcher(html);
        assertTrue(state.find(), "the page carries no state");
        return state.group(1).replace("\\-", "-");
    }

    /** A first request of the page, rendered; answers the page's HTML. */
    private String visit(CartPage page) throws Exception {
        assertTrue(page.run(new FakeExchange(session), SETTINGS));
        return page.render();
    }

    /** A post-back of the state with the parameters (name, value, name, value ...). */
    private FakeExchange postBack(String state, String... parameters) {
        FakeExchange exchange = new FakeExchange(session).with(ServerEventModel.STATE_PARAMETER, state);
        for (int i = 0; i < parameters.length; i += 2) exchange.with(parameters[i], parameters[i + 1]);
        return exchange;
    }

    @Test
    void firstRequestFiresFirstTimeAndRendersTheInitialAndBoundValues() throws Exception {
        CartPage page = new CartPage();
        String html = visit(page);
        assertEquals(List.of("RequestStart", "FirstTime", "RequestFinish", "BeforeGenerate", "AfterGenerate"), page.fired);
        assertTrue(html.contains("<input name=\"quantityBox\" value=\"1\">"), html);
        assertTrue(html.contains("<option value=\"S\" >S<option value=\"M\" SELECTED>M"), html);
        assertTrue(html.contains("href=\"catalog.jsp?qty=1&amp;who=\""), html);
    }

    @Test
    void postBackRunsTheStepsInTheirOrderAndBindsTheValues() throws Exception {
        String state = stateOf(visit(new CartPage()));
        CartPage page = new CartPage();
        assertTrue(page.run(postBack(state, "quantityBox", "3", "nameBox", "Ann", "giftBox", "T",
                ServerEventModel.ACTION_PARAMETER, "recalc"), SETTINGS));
        assertEquals(List.of("RequestStart", "BeforeBinding", "quantityBox.Validate", "quantityBox.ItemChanged",
                "nameBox.ItemChanged", "giftBox.ItemChanged", "Validate", "AfterBinding", "BeforeAction",
                "recalc.ServerAction", "AfterAction", "RequestFinish", "BeforeGenerate"), page.fired);
        assertEquals(4, page.quantity, "bound from the post (3), then ServerAction added one");
        String html = page.render();
        assertTrue(html.contains("value=\"4\""), html);
        assertTrue(page.giftBox.value);
        assertTrue(page.model.errors().isEmpty(), page.model.errors().toString());

        // The same values posted again change nothing: no ItemChanged.
        CartPage again = new CartPage();
        assertTrue(again.run(postBack(stateOf(html), "quantityBox", "4", "nameBox", "Ann", "giftBox", "T",
                ServerEventModel.ACTION_PARAMETER, "recalc"), SETTINGS));
        assertFalse(again.fired.stream().anyMatch(e -> e.endsWith("ItemChanged")), again.fired.toString());
        assertEquals(5, again.quantity);
    }

    @Test
    void refusedValueIsReportedAndShownAgainAndNoActionRuns() throws Exception {
        String state = stateOf(visit(new CartPage()));
        CartPage page = new CartPage();
        assertTrue(page.run(postBack(state, "quantityBox", "\"><b>12345", ServerEventModel.ACTION_PARAMETER, "recalc"),
                SETTINGS));
        assertTrue(page.fired.contains("quantityBox.ValidationError"));
        assertFalse(page.fired.contains("recalc.ServerAction"));
        assertFalse(page.fired.contains("BeforeAction"));
        assertEquals(1, page.quantity, "a refused value is not bound");
        String html = page.render();
        assertTrue(html.contains("value=\"&#34;>&lt;b>12345\""), "the refused value, escaped: " + html);
        assertTrue(html.contains("The value entered for quantityBox is not valid."), html);
        assertTrue(html.contains("vxPage.errors = [\"quantityBox: Validation failed: "), "in the alert too: " + html);
    }

    @Test
    void aPostCannotChangeWhatTheBrowserMayNotChange() throws Exception {
        CartPage first = new CartPage().on("FirstTime", p -> {
            p.nameBox.enabled = false;
            p.hiddenButton.visible = false;
        });
        String state = stateOf(visit(first));
        CartPage page = new CartPage();
        assertTrue(page.run(postBack(state, "greeting", "forged", "secret", "forged", "visits", "99",
                "quantity", "7", "nameBox", "forged", ServerEventModel.ACTION_PARAMETER, "hiddenButton"), SETTINGS));
        assertEquals("Welcome", page.greeting, "read-only");
        assertEquals("s3cret-initial", page.secret, "no client access");
        assertEquals(0L, page.visits, "read-only session variable");
        assertEquals(7, page.quantity, "read/write: the post sets it");
        assertEquals("", page.nameBox.value, "a disabled control's value");
        assertFalse(page.fired.contains("hiddenButton.ServerAction"), "an invisible control cannot be pressed");

        CartPage unknown = new CartPage();
        assertTrue(unknown.run(postBack(state, ServerEventModel.ACTION_PARAMETER, "noSuchControl"), SETTINGS));
        assertFalse(unknown.fired.stream().anyMatch(e -> e.endsWith("ServerAction")));
    }

    @Test
    void valuesWithoutClientAccessNeverReachTheBrowserYetLastAcrossPostBacks() throws Exception {
        CartPage first = new CartPage().on("FirstTime", p -> p.secret = "kept-on-the-server");
        String html = visit(first);
        assertFalse(html.contains("s3cret") || html.contains("kept-on-the-server"), html);
        assertFalse(SETTINGS.stateSigner().verify(stateOf(html)).contains("kept-on-the-server"));
        assertTrue(html.contains("\"greeting\": \"Welcome\""), "read-only values are given to client script: " + html);
        assertTrue(html.contains("writable: [\"quantity\", \"discount\"]"), html);

        CartPage page = new CartPage();
        assertTrue(page.run(postBack(stateOf(html), ServerEventModel.ACTION_PARAMETER, "recalc"), SETTINGS));
        assertEquals("kept-on-the-server", page.secret);
        // A fresh visit starts from the initial value.
        CartPage fresh = new CartPage();
        assertTrue(fresh.run(new FakeExchange(session), SETTINGS));
        assertEquals("s3cret-initial", fresh.secret);
    }

    @Test
    void tamperedOrForeignStateIsRefusedBeforeAnyEvent() throws Exception {
        String state = stateOf(visit(new CartPage()));
        String payload = new String(java.util.Base64.getUrlDecoder().decode(state.substring(0, state.indexOf('.'))),
                StandardCharsets.UTF_8);
        String forged = java.util.Base64.getUrlEncoder().withoutPadding()
                .encodeToString(payload.replace("c.quantityBox=1", "c.quantityBox=9")
                        .getBytes(StandardCharsets.UTF_8)) + state.substring(state.indexOf('.'));
        PageStateSigner otherKey = new PageStateSigner("another key of thirty-two bytes or more".getBytes(StandardCharsets.UTF_8));
        String foreignPage = SETTINGS.stateSigner().sign(new PageState("other.jsp").encode());
        for (String bad : List.of(forged, otherKey.sign(payload), foreignPage, "garbage", "")) {
            CartPage page = new CartPage();
            FakeExchange exchange = postBack(bad, ServerEventModel.ACTION_PARAMETER, "recalc");
            assertFalse(page.run(exchange, SETTINGS), bad);
            assertEquals(400, exchange.status, bad);
            assertTrue(exchange.sentPage.contains("page state that does not verify"), exchange.sentPage);
            assertTrue(page.fired.isEmpty(), page.fired.toString());
        }
    }

    @Test
    void redirectCarriesItsArgumentsAndNeverLeavesTheSiteUnlessToTheDestination() throws Exception {
        record Case(String destination, String expected) {
        }
        List<Case> cases = List.of(
                new Case("next.jsp", "next.jsp?a%20b=x%26y%3D%22z%22&n=5"),
                new Case("next.jsp?x=1#top", "next.jsp?x=1&a%20b=x%26y%3D%22z%22&n=5#top"),
                new Case("", "confirm.jsp?a%20b=x%26y%3D%22z%22&n=5"), // the page's destination
                new Case("https://elsewhere.example/", null),
                new Case("//elsewhere.example/", null),
                new Case("/\\elsewhere.example/", null),
                new Case(" javascript:alert(1)", null),
                new Case("next.jsp\r\nSet-Cookie: x=1", null));
        for (Case c : cases) {
            CartPage page = new CartPage().on("FirstTime", p -> {
                VXArgClass args = new VXArgClass();
                args.addArg("a b", "x&y=\"z\"");
                args.addArg("n", 5);
                p.model.redirect(c.destination(), args);
            });
            FakeExchange exchange = new FakeExchange(session);
            boolean rendered = page.run(exchange, SETTINGS);
            assertEquals(c.expected(), exchange.redirectedTo, c.destination());
            assertEquals(c.expected() == null, rendered, c.destination());
            if (c.expected() == null) assertEquals("Redirect refused", page.model.errors().get(0).cause(), c.destination());
        }
        // An off-site destination that is the page's own is allowed.
        CartPage offSite = new CartPage().on("FirstTime", p -> p.model.redirect("https://pay.example/", null));
        offSite.destination = "https://pay.example/";
        FakeExchange exchange = new FakeExchange(session);
        assertFalse(offSite.run(exchange, SETTINGS));
        assertEquals("https://pay.example/", exchange.redirectedTo);
    }

    @Test
    void postBackPressedByAControlWithoutServerActionGoesToTheDestination() throws Exception {
        String state = stateOf(visit(new CartPage()));
        for (FakeExchange submitted : List.of(postBack(state, ServerEventModel.ACTION_PARAMETER, "save"), postBack(state))) {
            assertFalse(new CartPage().run(submitted, SETTINGS));
            assertEquals("confirm.jsp", submitted.redirectedTo, "pressed without ServerAction, or a plain submit");
        }

        FakeExchange recalculated = postBack(state, ServerEventModel.ACTION_PARAMETER, "recalc");
        assertTrue(new CartPage().run(recalculated, SETTINGS), "a control with a ServerAction stays on the page");
        assertNull(recalculated.redirectedTo);

        FakeExchange invalid = postBack(state, "quantityBox", "123456", ServerEventModel.ACTION_PARAMETER, "save");
        assertTrue(new CartPage().run(invalid, SETTINGS), "an invalid post-back stays on the page");
    }

    @Test
    void anExceptionInAuthorCodeFiresServerError() throws Exception {
        // Handled: the failed step is left, the request goes on.
        CartPage handled = new CartPage().throwingIn("FirstTime");
        handled.serverErrorHandles = true;
        FakeExchange exchange = new FakeExchange(session);
        assertTrue(handled.run(exchange, SETTINGS));
        assertEquals(List.of("RequestStart", "FirstTime", "ServerError(page FirstTime)", "RequestFinish",
                "BeforeGenerate"), handled.fired);

        // Not handled: the plain error page, without the exception unless the page traces.
        for (boolean trace : new boolean[] {false, true}) {
            String state = stateOf(visit(new CartPage()));
            CartPage failing = new CartPage().throwingIn("recalc.ServerAction");
            failing.trace = trace;
            FakeExchange post = postBack(state, ServerEventModel.ACTION_PARAMETER, "recalc");
            assertFalse(failing.run(post, SETTINGS));
            assertEquals(500, post.status);
            assertTrue(post.sentPage.contains("an error occurred in control recalc ServerAction"), post.sentPage);
            assertEquals(trace, post.sentPage.contains("IllegalStateException"), post.sentPage);
            assertEquals(trace, post.sentPage.contains("thrown in recalc.ServerAction"), post.sentPage);
            assertFalse(failing.fired.contains("RequestFinish"));
        }
    }

    @Test
    void sessionValuesLastAcrossRequestsAndPagesAndAreSerializable() throws Exception {
        CartPage first = new CartPage().on("FirstTime", p -> {
            p.visits = p.visits + 1;
            p.discount = 0.25f;
            p.placedAt = new java.util.Date(0);
        });
        visit(first);
        assertEquals(1L, session.get("visitCount"));
        assertEquals(0.25f, session.get("discount"));

        CartPage second = new CartPage().on("FirstTime", p -> p.visits = p.visits + 1);
        visit(second);
        assertEquals(0.25f, second.discount);
        assertEquals(new java.util.Date(0), second.placedAt);
        assertEquals(2L, session.get("visitCount"));
        assertTrue(session.serialize().length > 0);

        // A value that is not Serializable is not kept, and the page says so.
        CartPage third = new CartPage().on("FirstTime", p -> p.placedAt = new java.util.Date() {
            private final Object notSerializable = new Object();

            @Override
            public String toString() {
                return notSerializable.toString();
            }
        });
        visit(third);
        assertEquals(new java.util.Date(0), session.get("placedAt"));
        assertTrue(third.model.errors().stream().anyMatch(e -> e.cause().equals("Value not kept")));
        assertTrue(session.serialize().length > 0);
    }

    @Test
    void parallelSessionsSeeOnlyTheirOwnValues() throws Exception {
        int users = 8;
        FakeExchange.Session[] sessions = new FakeExchange.Session[users];
        List<Thread> threads = new java.util.ArrayList<>();
        java.util.concurrent.ConcurrentLinkedQueue<Throwable> failures = new java.util.concurrent.ConcurrentLinkedQueue<>();
        for (int u = 0; u < users; u++) {
            final int user = u;
            sessions[u] = new FakeExchange.Session();
            threads.add(new Thread(() -> {
                try {
                    for (int request = 1; request <= 50; request++) {
                        final int expected = request;
                        CartPage page = new CartPage().on("FirstTime", p -> {
                            p.visits = p.visits + 1;
                            p.discount = user;
                        });
                        assertTrue(page.run(new FakeExchange(sessions[user]), SETTINGS));
                        assertEquals(expected, page.visits);
                        assertEquals((float) user, page.discount);
                    }
                } catch (Throwable e) {
                    failures.add(e);
                }
            }));
        }
        threads.forEach(Thread::start);
        for (Thread thread : threads) thread.join();
        assertTrue(failures.isEmpty(), failures.toString());
        for (int u = 0; u < users; u++) {
            assertEquals(50L, sessions[u].get("visitCount"));
            assertEquals((float) u, sessions[u].get("discount"));
            assertNotNull(sessions[u].serialize());
        }
    }

    @Test
    void parametersComeFromTheRequestAndLastThroughPostBacks() throws Exception {
        CartPage page = new CartPage();
        assertTrue(page.run(new FakeExchange(session).with("customerId", "c<42>"), SETTINGS));
        assertEquals("c<42>", page.customerId);
        String state = stateOf(page.render());
        CartPage again = new CartPage();
        assertTrue(again.run(postBack(state, ServerEventModel.ACTION_PARAMETER, "recalc"), SETTINGS));
        assertEquals("c<42>", again.customerId);
        CartPage defaulted = new CartPage();
        assertTrue(defaulted.run(new FakeExchange(session), SETTINGS));
        assertEquals("0", defaulted.customerId);
    }

    @Test
    void aReadWriteVariablePostedAsNoValueOfItsTypeIsReportedAndKept() throws Exception {
        CartPage page = new CartPage();
        assertTrue(page.run(new FakeExchange(session).with("quantity", "many"), SETTINGS));
        assertEquals(1, page.quantity);
        assertEquals("Value not accepted", page.model.errors().get(0).cause());
    }
}
