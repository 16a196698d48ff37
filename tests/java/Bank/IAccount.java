package Bank;

/** Remote interface of a fixture component. */
public interface IAccount extends org.omg.CORBA.Object {
}
