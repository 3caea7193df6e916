/*
 * Resets the tree's row record and reaches its fields by number or by name. The figures sit in one
 * flat array, and both lookups resolve to the same slots as valor(). Field names are built from
 * CodigoGrupo, so the order of the period groups fixes names and positions alike.
 */
#include "planning/budget/tree_data.h"

#include <QStringList>
#include <stdexcept>

namespace planejamento {

QString CodigoGrupo(int grupo)
{
    static const char* const meses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                          "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    // Odd groups and 0 are single months: group 3 gives (3 + 3) / 2 = 3, "MAR", while group 4 also
    // ends at month 3 and gives "ACMAR". A group outside 0 .. 22 yields an empty text.
    if (grupo < 0 || grupo >= QuantidadePeriodos)
        return QString();
    const QString m = QLatin1String(meses[MesDoGrupo(grupo) - 1]);
    return EhAcumulado(grupo) ? QStringLiteral("AC") + m : m;
}

} // namespace planejamento

void TTreeData::clear()
{
    F_Id_Centro_Custo.clear();
    F_Unidade.clear();
    F_Nivel.clear();
    F_Tipo.clear();
    for (QString& v : valores)
        v.clear();
    F_fonte.clear();
}

void TTreeData::zerar()
{
    F_Id_Centro_Custo.clear();
    F_Unidade.clear();
    F_Nivel.clear();
    F_Tipo.clear();
    for (QString& v : valores)
        v = QStringLiteral("0,0");
    F_fonte.clear();
}

QString& TTreeData::campo(int i)
{
    return const_cast<QString&>(static_cast<const TTreeData*>(this)->campo(i));
}

const QString& TTreeData::campo(int i) const
{
    switch (i) {
    case 0: return F_Id_Centro_Custo;
    case 1: return F_Unidade;
    case 2: return F_Nivel;
    case 3: return F_Tipo;
    case 142: return F_fonte;
    case 143: return id_obj;
    default:
        // Field 22 is valores[18], that is group 3, kind 0: the projected figure of MAR.
        if (i >= 4 && i < 142)
            return valores[size_t(i - 4)];
        throw std::out_of_range("TTreeData field out of range");
    }
}

const QString* TTreeData::campo(const QString& nome) const
{
    static const char* const tipos[6] = {"PRO", "POR_PRO", "REA", "POR_REA", "VAR", "POR_VAR"};
    if (nome == QLatin1String("F_Id_Centro_Custo"))
        return &F_Id_Centro_Custo;
    if (nome == QLatin1String("F_Unidade"))
        return &F_Unidade;
    if (nome == QLatin1String("F_Nivel"))
        return &F_Nivel;
    if (nome == QLatin1String("F_Tipo"))
        return &F_Tipo;
    if (nome == QLatin1String("F_fonte"))
        return &F_fonte;
    if (nome == QLatin1String("id_obj"))
        return &id_obj;
    // Builds up to 138 names until one matches exactly, case included. "F_ACMAR_POR_REA" is found
    // at group 4, kind 3.
    for (int g = 0; g < planejamento::QuantidadePeriodos; ++g)
        for (int k = 0; k < 6; ++k)
            if (nome == QStringLiteral("F_%1_%2").arg(planejamento::CodigoGrupo(g), QLatin1String(tipos[k])))
                return &valor(g, planejamento::Coluna(k));
    return nullptr;
}
