package vxstub;

/** A page variable of Java type String. */
public class VXStringPageVariable extends VXPageVariableClass {
    public VXStringPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, String initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public String initialize(IPageHost host) {
        return null;
    }

    public void setVarValue(String value) {
    }
}
