package vxserverpage.runtime.script;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * The application's server JavaScript pages, each compiled once and kept until its file
 * changes (another modification time or size): the next request compiles it again. A page that
 * does not compile is kept as its error, so it is not compiled again until it changes either.
 * Two requests of a page that is not compiled yet compile it once.
 */
final class ScriptPageCache {
    private record Entry(long modified, long size, CompiledScriptPage page, PageTemplateException error) {
        boolean isOf(BasicFileAttributes file) {
            return modified == file.lastModifiedTime().toMillis() && size == file.size();
        }
    }

    private final ScriptEnvironment environment;
    private final Map<Path, Entry> entries = new ConcurrentHashMap<>();
    private final Map<Path, Object> locks = new ConcurrentHashMap<>();

    ScriptPageCache(ScriptEnvironment environment) {
        this.environment = environment;
    }

    /**
     * The compiled page of that file.
     *
     * @param pageName the name the page goes by
     * @throws IOException when the file cannot be read (NoSuchFileException when there is none)
     * @throws PageTemplateException when the page does not compile
     */
    CompiledScriptPage page(Path file, String pageName) throws IOException, PageTemplateException {
        BasicFileAttributes attributes = Files.readAttributes(file, BasicFileAttributes.class);
        Entry entry = entries.get(file);
        if (entry == null || !entry.isOf(attributes)) {
            synchronized (locks.computeIfAbsent(file, key -> new Object())) {
                attributes = Files.readAttributes(file, BasicFileAttributes.class);
                entry = entries.get(file);
                if (entry == null || !entry.isOf(attributes)) {
                    entry = compile(file, pageName, attributes);
                    entries.put(file, entry);
                }
            }
        }
        if (entry.error() != null) throw entry.error();
        return entry.page();
    }

    private Entry compile(Path file, String pageName, BasicFileAttributes attributes) throws IOException {
        PageEncoding.Decoded page = PageEncoding.decode(Files.readAllBytes(file));
        long modified = attributes.lastModifiedTime().toMillis();
        try {
            return new Entry(modified, attributes.size(), CompiledScriptPage.compile(environment, pageName, page.text(), page.charset()), null);
        } catch (PageTemplateException e) {
            return new Entry(modified, attributes.size(), null, e);
        }
    }
}
