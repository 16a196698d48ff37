package vxstub;

/** A page variable of Java type int. */
public class VXIntPageVariable extends VXPageVariableClass {
    public VXIntPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, int initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public int initialize(IPageHost host) {
        return 0;
    }

    public void setVarValue(int value) {
    }
}
