#pragma once
// Data of the base-currency screens: the daily values of a base currency and the checks of the
// code typed in the daily-values screen.
#include <QString>

namespace zel::db {
class DataSet;
}

namespace base_monetaria {

// valor: the value of one base currency on one day (params base_monetaria, data), written right
// after each post and delete; mes: its values between data_ini and data_fim, by date.
void ConfigurarValores(zel::db::DataSet& valor, zel::db::DataSet& mes);

struct Base {
    bool existe = false;
    QString descricao, sigla;
};
// The base currency of that code (existe false when not registered).
Base Ler(int codigo);
// True when the code is the base currency in force (parametros.base_monetaria): its values are not
// edited.
bool Vigente(int codigo);

} // namespace base_monetaria
