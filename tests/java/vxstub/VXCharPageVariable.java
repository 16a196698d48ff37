package vxstub;

/** A page variable of Java type char. */
public class VXCharPageVariable extends VXPageVariableClass {
    public VXCharPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, char initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public char initialize(IPageHost host) {
        return '\0';
    }

    public void setVarValue(char value) {
    }
}
