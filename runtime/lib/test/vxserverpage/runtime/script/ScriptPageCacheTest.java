package vxserverpage.runtime.script;

import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class ScriptPageCacheTest {
    @TempDir
    Path folder;

    @Test
    void pageIsCompiledOnceAndAgainWhenItsFileChanges() throws Exception {
        ScriptPageCache cache = new ScriptPageCache(ScriptPages.ENVIRONMENT);
        Path file = folder.resolve("p.zhtml");
        Files.writeString(file, "<p>one</p>", StandardCharsets.UTF_8);
        CompiledScriptPage first = cache.page(file, "p.zhtml");
        assertSame(first, cache.page(file, "p.zhtml"));

        Files.writeString(file, "<p>two</p><!--ELSE-->", StandardCharsets.UTF_8);
        Files.setLastModifiedTime(file, FileTime.fromMillis(Files.getLastModifiedTime(file).toMillis() + 2000));
        assertThrows(PageTemplateException.class, () -> cache.page(file, "p.zhtml"));

        Files.writeString(file, "<p>three</p>", StandardCharsets.UTF_8);
        Files.setLastModifiedTime(file, FileTime.fromMillis(Files.getLastModifiedTime(file).toMillis() + 4000));
        assertNotSame(first, cache.page(file, "p.zhtml"));
    }
}
