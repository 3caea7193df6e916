#pragma once
// The picker result record: what a search dialog hands back to the code box that opened it.
// Fields a picker does not fill stay empty (0 for f_valor); callers act only when F_retorno.
#include <QString>

struct TFiltro {
    QString F_id;
    QString F_nome;
    QString F_descricao;
    bool F_retorno = false;
    QString F_consumidor;
    QString F_contribuinte;
    QString F_simples;
    QString F_produtor;
    QString F_incricao;
    QString F_liminar;
    QString F_uf;
    QString F_perc_iss;
    QString f_ncm;
    QString f_codigo;
    double f_valor = 0;
    QString F_unidade;
};
