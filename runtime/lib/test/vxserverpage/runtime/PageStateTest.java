package vxserverpage.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.util.Base64;
import org.junit.jupiter.api.Test;

class PageStateTest {
    private final PageStateSigner signer = new PageStateSigner(ServerEventModelTest.KEY);

    @Test
    void stateRoundTripsThroughItsSignedText() throws Exception {
        PageState state = new PageState("order form.jsp");
        state.putParameter("id", "a&b=c");
        state.putVariable("note", "line 1\nline 2 ü");
        state.putControl("box", "x", false, true);
        state.putControl("pin", null, true, false);
        PageState back = PageState.decode(signer.verify(signer.sign(state.encode())));
        assertEquals("order form.jsp", back.pageName());
        assertEquals("a&b=c", back.parameter("id"));
        assertEquals("line 1\nline 2 ü", back.variable("note"));
        assertEquals("x", back.controlValue("box"));
        assertFalse(back.controlVisible("box"));
        assertTrue(back.controlEnabled("box"));
        assertNull(back.controlValue("pin"));
        assertFalse(back.controlEnabled("pin"));
        assertNull(back.variable("missing"));
    }

    @Test
    void aStateThatWasChangedOrSignedWithAnotherKeyDoesNotVerify() {
        String token = signer.sign("page=a.jsp&v.n=1");
        int dot = token.indexOf('.');
        String changedText = Base64.getUrlEncoder().withoutPadding()
                .encodeToString("page=a.jsp&v.n=2".getBytes(StandardCharsets.UTF_8)) + token.substring(dot);
        String otherKey = new PageStateSigner("another key of thirty-two bytes or more".getBytes(StandardCharsets.UTF_8))
                .sign("page=a.jsp&v.n=1");
        char last = token.charAt(token.length() - 1);
        String changedSignature = token.substring(0, token.length() - 1) + (last == 'A' ? 'B' : 'A');
        for (String bad : new String[] {changedText, otherKey, changedSignature, token.substring(0, dot), "no*base64.x", ""}) {
            assertThrows(PageStateException.class, () -> signer.verify(bad), bad);
        }
    }

    @Test
    void aKeyShorterThanTheSignatureIsRefused() {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                () -> new PageStateSigner("short".getBytes(StandardCharsets.UTF_8)));
        assertTrue(e.getMessage().contains("at least 32 bytes"));
        assertFalse(PageStateSigner.withRandomKey().sign("x").equals(PageStateSigner.withRandomKey().sign("x")));
    }
}
