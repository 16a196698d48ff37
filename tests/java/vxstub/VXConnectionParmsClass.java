package vxstub;

/** The database connection parameters of a Tabula object. */
public class VXConnectionParmsClass {
    public VXConnectionParmsClass() {
    }
}
