package vxstub;

/** A page variable of Java type boolean. */
public class VXBooleanPageVariable extends VXPageVariableClass {
    public VXBooleanPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, boolean initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public boolean initialize(IPageHost host) {
        return false;
    }

    public void setVarValue(boolean value) {
    }
}
