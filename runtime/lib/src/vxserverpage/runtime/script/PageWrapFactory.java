package vxserverpage.runtime.script;

import org.mozilla.javascript.Context;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.WrapFactory;

/** Wraps every Java object that reaches a page's scripts as a {@link ScriptJavaObject}. */
final class PageWrapFactory extends WrapFactory {
    @Override
    public Scriptable wrapAsJavaObject(Context cx, Scriptable scope, Object javaObject, Class<?> staticType) {
        return new ScriptJavaObject(scope, javaObject, staticType);
    }
}
