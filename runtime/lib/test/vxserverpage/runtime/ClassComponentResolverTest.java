package vxserverpage.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import testcomponents.Account;
import testcomponents.Ledger;

class ClassComponentResolverTest {
    private final ClassComponentResolver resolver = new ClassComponentResolver();

    private static ComponentRequest request(String path, String user, String password) {
        return new ComponentRequest("acct", "srv1", path, user, password);
    }

    @Test
    void aConcreteClassIsMadeAndAnInterfaceThroughItsRegisteredImplementation() throws Exception {
        assertInstanceOf(Ledger.class, resolver.resolve(request("testcomponents/Ledger", "", "")));
        Object account = resolver.resolve(request("testcomponents/Account", "clerk", "open sesame"));
        assertEquals("clerk", ((Account) account).getOwner(), "logged in with the page's credentials");
    }

    @Test
    void failuresSayWhyAndNeverShowThePassword() {
        record Case(String path, String user, String password, String reason) {
        }
        Case[] cases = {
            new Case("testcomponents/Account", "clerk", "wrong secret", "user clerk is not admitted"),
            new Case("testcomponents/Missing", "clerk", "wrong secret", "no class testcomponents.Missing"),
            new Case("java/lang/Runnable", "clerk", "wrong secret", "no implementation of the interface java.lang.Runnable"),
            new Case("java/util/AbstractList", "clerk", "wrong secret", "is abstract"),
            new Case("testcomponents/Broken", "clerk", "wrong secret", "no database"),
            new Case("", "clerk", "wrong secret", "names no component"),
        };
        for (Case c : cases) {
            ComponentException e = assertThrows(ComponentException.class,
                    () -> resolver.resolve(request(c.path(), c.user(), c.password())), c.path());
            assertTrue(e.getMessage().contains(c.reason()), c.path() + ": " + e.getMessage());
            assertFalse(e.getMessage().contains(c.password()), e.getMessage());
        }
        assertFalse(request("a/B", "u", "wrong secret").toString().contains("wrong secret"));
    }
}
