package vxserverpage.runtime.script;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Compiles server JavaScript pages without serving them, as a JSP precompiler does, and reports
 * each page that does not compile (an unknown directive, a script's syntax error) with its place:
 * <pre>java -cp vxsp-runtime.jar vxserverpage.runtime.script.ScriptPageCheck PAGE.zhtml...</pre>
 * One line per page on standard output ({@code ok PAGE} or {@code PAGE:LINE:COLUMN: REASON});
 * exit code 0 when every page compiles, 1 when one does not, 2 when a page cannot be read.
 */
public final class ScriptPageCheck {
    private ScriptPageCheck() {
    }

    public static void main(String[] args) {
        ScriptEnvironment environment = new ScriptEnvironment(new PageClassShutter(name -> false));
        int status = 0;
        for (String arg : args) {
            Path file = Path.of(arg);
            try {
                PageEncoding.Decoded page = PageEncoding.decode(Files.readAllBytes(file));
                CompiledScriptPage.compile(environment, file.getFileName().toString(), page.text(), page.charset());
                System.out.println("ok " + arg);
            } catch (PageTemplateException e) {
                System.out.println(arg + e.getMessage().substring(e.pageName().length()));
                status = Math.max(status, 1);
            } catch (IOException e) {
                System.err.println("ScriptPageCheck: " + arg + " cannot be read: " + e);
                status = 2;
            }
        }
        System.exit(status);
    }
}
