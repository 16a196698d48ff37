package vxserverpage.runtime;

import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import jakarta.servlet.ServletContext;
import java.lang.reflect.Proxy;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class RuntimeSettingsTest {
    /** A servlet context with these init parameters; it keeps attributes and collects its log. */
    private static ServletContext context(Map<String, String> parameters, List<String> log) {
        Map<String, Object> attributes = new HashMap<>();
        return (ServletContext) Proxy.newProxyInstance(RuntimeSettingsTest.class.getClassLoader(),
                new Class<?>[] {ServletContext.class}, (proxy, method, args) -> {
                    switch (method.getName()) {
                        case "getInitParameter":
                            return parameters.get((String) args[0]);
                        case "getAttribute":
                            return attributes.get((String) args[0]);
                        case "setAttribute":
                            attributes.put((String) args[0], args[1]);
                            return null;
                        case "log":
                            log.add((String) args[0]);
                            return null;
                        default:
                            throw new UnsupportedOperationException(method.getName());
                    }
                });
    }

    private static final String KEY = "the site's own key, thirty-two bytes or longer";

    @Test
    void theKeyComesFromTheParameterOrTheFileAndIsReadOnce(@TempDir Path folder) throws Exception {
        List<String> log = new ArrayList<>();
        ServletContext byParameter = context(Map.of(RuntimeSettings.STATE_KEY_PARAMETER, KEY), log);
        RuntimeSettings settings = RuntimeSettings.of(byParameter);
        assertSame(settings, RuntimeSettings.of(byParameter));
        String token = settings.stateSigner().sign("page=x");

        Path keyFile = folder.resolve("state.key");
        Files.write(keyFile, KEY.getBytes(StandardCharsets.UTF_8));
        RuntimeSettings fromFile = RuntimeSettings.of(context(Map.of(RuntimeSettings.STATE_KEY_FILE_PARAMETER,
                keyFile.toString()), log));
        assertEquals("page=x", fromFile.stateSigner().verify(token), "the same key, given either way");
        assertInstanceOf(ClassComponentResolver.class, fromFile.componentResolver());
        assertTrue(log.isEmpty(), log.toString());
    }

    @Test
    void withoutAKeyARandomOneIsMadeAndTheLogSaysSo() {
        List<String> log = new ArrayList<>();
        RuntimeSettings settings = RuntimeSettings.of(context(Map.of(), log));
        assertEquals(1, log.size());
        assertTrue(log.get(0).contains("random key"), log.get(0));
        String token = settings.stateSigner().sign("page=x");
        assertDoesNotThrow(() -> settings.stateSigner().verify(token));
        RuntimeSettings other = RuntimeSettings.of(context(Map.of(), log));
        assertThrows(PageStateException.class, () -> other.stateSigner().verify(token));
    }

    @Test
    void unusableSettingsAreRefusedNamingTheSettingButNotTheKey(@TempDir Path folder) {
        record Case(String parameter, String value, String says) {
        }
        Case[] cases = {
            new Case(RuntimeSettings.STATE_KEY_PARAMETER, "too short", RuntimeSettings.STATE_KEY_PARAMETER),
            new Case(RuntimeSettings.STATE_KEY_FILE_PARAMETER, folder.resolve("missing.key").toString(),
                    RuntimeSettings.STATE_KEY_FILE_PARAMETER),
            new Case(RuntimeSettings.COMPONENT_RESOLVER_PARAMETER, "no.such.Resolver",
                    RuntimeSettings.COMPONENT_RESOLVER_PARAMETER),
            new Case(RuntimeSettings.COMPONENT_RESOLVER_PARAMETER, "java.lang.String",
                    RuntimeSettings.COMPONENT_RESOLVER_PARAMETER),
        };
        for (Case c : cases) {
            Map<String, String> parameters = new HashMap<>(Map.of(c.parameter(), c.value()));
            if (c.parameter().equals(RuntimeSettings.COMPONENT_RESOLVER_PARAMETER)) {
                parameters.put(RuntimeSettings.STATE_KEY_PARAMETER, KEY);
            }
            IllegalStateException e = assertThrows(IllegalStateException.class,
                    () -> RuntimeSettings.of(context(parameters, new ArrayList<>())), c.value());
            assertTrue(e.getMessage().contains(c.says()), e.getMessage());
            assertFalse(e.getMessage().contains("too short") || e.getMessage().contains(KEY), e.getMessage());
        }
    }
}
