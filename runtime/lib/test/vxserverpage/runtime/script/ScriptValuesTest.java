package vxserverpage.runtime.script;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;

class ScriptValuesTest {
    @Test
    void textIsReadAsANumberOrBooleanOnlyWhenItWritesBackTheSame() {
        Object[][] rows = {
            {"1", 1}, {"-12", -12}, {"0.25", 0.25}, {"3000000000", 3000000000L}, {"true", true}, {"false", false},
            // Texts that a number or boolean would not write back as they are stay texts.
            {"007", "007"}, {"1e3", "1e3"}, {"1.50", "1.50"}, {"-0", "-0"}, {" 1", " 1"}, {"True", "True"},
            {"9007199254740993", "9007199254740993"}, {"NaN", "NaN"}, {"Infinity", "Infinity"}, {"", ""}, {"abc", "abc"},
        };
        for (Object[] row : rows) {
            String text = (String) row[0];
            Object value = ScriptValues.fromText(text);
            assertEquals(row[1], value, text);
            assertEquals(text, ScriptValues.toText(value), text);
        }
    }
}
