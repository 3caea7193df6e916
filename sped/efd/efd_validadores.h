#pragma once
// Field validators of the EFD writers and the code tables they consult. None raises and none
// changes its arguments; every comparison with a table is exact and case-sensitive.
#include <QString>
#include <QStringList>

#include <span>

namespace VorqTXTUtils {

const QStringList& TabelaClasseConsumoEnergiaGas(); // "01".."08"
const QStringList& TabelaClasseConsumoAgua();       // "00".."07", "20".."27", "80", "90".."97", "99"
const QStringList& TabelaCodGen();                  // "00".."99"
std::span<const int> TabelaCodMun();                // IBGE municipality codes ascending, then 9999999

bool UFEhValida(const QString& UF);                                     // a state abbreviation; "" is not
bool ClasseConsumoEhValida(const QString& COD_MOD, const QString& COD_CONS); // 06/28 energy-gas, 29 water
bool CodGenEhValido(const QString& Codigo);                             // an entry of TabelaCodGen
bool CEPEhValidoParaUF(const QString& CEP, const QString& UF);          // postal code of that state
bool CNPJEhValido(const QString& CNPJ);                                 // "" counts as valid
bool CPFEhValido(const QString& CPF);                                   // "" counts as valid
bool IEEhValidaParaUF(const QString& IE, const QString& UF);            // state registration of UF
bool CodMunEhValido(int Codigo);                                        // an entry of TabelaCodMun
QString PreencheZerosEsquerda(const QString& Texto, int Tamanho);       // "0" in front up to Tamanho

} // namespace VorqTXTUtils
