#pragma once
// Company-row rules shared by the company form: the NF-e tax regime code and the Simples
// Nacional ICMS credit rate of the tax rules.
#include <QString>

// CRT of the NF-e from the company's tax regime (p_modalidade): "1" gives 1, "0" gives 3, "2"
// gives 2; any other value keeps the current one.
int CrtDaModalidade(const QString& modalidade, int crtAtual);

// Sets the Simples Nacional credit rate of every per-state ICMS rule with CSOSN 101, 201 or 900,
// in a transaction (joining the caller's). On failure it rolls back, warns "Não foi possível
// atualizar a alíquota do Simples Nacional. Motivo: " + the reason, and aborts silently.
void AtualizarAliquotaSN(double aliquota);
