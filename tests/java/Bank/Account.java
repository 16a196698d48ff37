package Bank;

/** Remote interface of a fixture component. */
public interface Account extends org.omg.CORBA.Object {
}
