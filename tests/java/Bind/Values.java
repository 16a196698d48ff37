package Bind;

/** Remote interface of a fixture component with a property of each type that a binding converts. */
public interface Values extends org.omg.CORBA.Object {
    String getText();
    void setText(String value);
    int getCount();
    void setCount(int value);
    float getRatio();
    void setRatio(float value);
    double getWeight();
    void setWeight(double value);
    boolean getFlag();
    void setFlag(boolean value);
    char getGrade();
    void setGrade(char value);
    byte getLevel();
    void setLevel(byte value);
    long getTotal();
    void setTotal(long value);
    short getRank();
    void setRank(short value);
    BCD.Decimal getPrice();
    void setPrice(BCD.Decimal value);
    /** A text property, bound with a type name that is no Java type ("Int"). */
    String getCode();
    void setCode(String value);
}
