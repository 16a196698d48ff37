package vxstub;

/** A page variable of Java type double. */
public class VXDoublePageVariable extends VXPageVariableClass {
    public VXDoublePageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, double initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public double initialize(IPageHost host) {
        return 0;
    }

    public void setVarValue(double value) {
    }
}
