package vxstub;

/**
 * A page variable of an object type. The generated code assigns the result of
 * initialize to a field of the declared class, so it is typed by the caller.
 */
public class VXObjectPageVariable extends VXPageVariableClass {
    public VXObjectPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, Object initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public <T> T initialize(IPageHost host) {
        return null;
    }

    public void setVarValue(Object value) {
    }
}
