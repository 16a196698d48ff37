package vxserverpage.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import jakarta.el.ELException;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;

class ElExpressionEvaluatorTest {
    private final ElExpressionEvaluator evaluator = new ElExpressionEvaluator();

    @Test
    void namesResolveToEachEvaluationsOwnValues() throws Exception {
        // The same expression, kept after its first parse, with other values.
        assertEquals(6L, evaluator.evaluate("quantity * price", Map.of("quantity", 2, "price", 3)));
        assertEquals(20L, evaluator.evaluate("quantity * price", Map.of("quantity", 4, "price", 5)));
        assertEquals("b", evaluator.evaluate("items[1]", Map.of("items", List.of("a", "b"))));
        assertEquals(3, evaluator.evaluate("text.length()", Map.of("text", "abc")));
        assertEquals(7, evaluator.evaluate("Math.abs(a)", Map.of("a", -7)));
        assertEquals(Integer.MAX_VALUE, evaluator.evaluate("Integer.MAX_VALUE", Map.of()));
    }

    @Test
    void aNameWithoutAValueIsNotDefined() {
        Map<String, Object> names = new HashMap<>();
        names.put("missing", null);
        assertThrows(ELException.class, () -> evaluator.evaluate("missing + 1", names));
        assertThrows(ELException.class, () -> evaluator.evaluate("unknown.name", Map.of()));
        assertThrows(ELException.class, () -> evaluator.evaluate("quantity = 3", Map.of("quantity", 2)));
    }
}
